"""The report's page and its tables on disk: DIR/index.html with the pictures and CSV files beside it."""
import csv
import html


def _cell(value):
    if value is None:
        return ""
    if isinstance(value, float):
        return "%.4g" % value
    return str(value)


def write_csv(path, rows):
    columns = list(rows[0].keys()) if rows else []
    with open(path, "w", newline="", encoding="utf-8") as f:
        writer = csv.DictWriter(f, fieldnames=columns)
        writer.writeheader()
        for row in rows:
            writer.writerow({k: _cell(v) for k, v in row.items()})


def _table(rows, columns=None):
    if not rows:
        return "<p><em>no data</em></p>"
    columns = columns or list(rows[0].keys())
    head = "".join("<th>%s</th>" % html.escape(c) for c in columns)
    body = "".join("<tr>%s</tr>" % "".join("<td>%s</td>" % html.escape(_cell(r.get(c))) for c in columns)
                   for r in rows)
    return '<div class="table"><table><thead><tr>%s</tr></thead><tbody>%s</tbody></table></div>' % (head, body)


STYLE = """
body { font-family: "IPAGothic", "DejaVu Sans", sans-serif; margin: 2em; max-width: 1700px; color: #222; }
h1 { margin-bottom: 0.2em; } h2 { border-bottom: 1px solid #ccc; margin-top: 2em; }
img { max-width: 100%; border: 1px solid #ddd; }
.table { max-height: 28em; overflow: auto; margin: 0.6em 0; border: 1px solid #ddd; }
table { border-collapse: collapse; font-size: 12px; }
th, td { border: 1px solid #e2e2e2; padding: 2px 6px; text-align: right; white-space: nowrap; }
th { background: #f2f2f2; position: sticky; top: 0; }
dl { display: grid; grid-template-columns: max-content auto; gap: 2px 1em; }
dt { font-weight: bold; }
.warn { color: #a00; }
"""


def write_page(path, made, sections, failed_runs):
    """`made`: (label, text) pairs saying how the report was made; `sections`: dicts with title,
    text, image (or None), the tables shown as (CSV name, rows) and, under "more", tables folded away."""
    parts = ["<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">",
             "<title>Yumegatari balance report</title><style>%s</style></head><body>" % STYLE,
             "<h1>Yumegatari balance report</h1>",
             "<p>How hard each opponent is at each level, and how mon and experience flow, measured by "
             "playing the real match scene on the simulator.</p>",
             "<h2>How it was made</h2><dl>"]
    parts += ["<dt>%s</dt><dd>%s</dd>" % (html.escape(k), html.escape(v)) for k, v in made]
    parts.append("</dl>")
    if failed_runs:
        parts.append('<p class="warn">Runs that failed, left out of the tables: %s</p>'
                     % html.escape(", ".join(failed_runs)))
    parts.append("<p>Contents: %s</p>" % " · ".join(
        '<a href="#%s">%s</a>' % (s["id"], html.escape(s["title"])) for s in sections))
    for s in sections:
        parts.append('<h2 id="%s">%s</h2><p>%s</p>' % (s["id"], html.escape(s["title"]), s["text"]))
        if s.get("image"):
            parts.append('<p><img src="%s" alt="%s"></p>' % (html.escape(s["image"]), html.escape(s["title"])))
        for name, rows in s["tables"]:
            parts.append('<p>Table <a href="%s.csv">%s.csv</a> (%d rows)</p>' % (name, name, len(rows)))
            parts.append(_table(rows))
        for name, rows in s.get("more", []):
            parts.append('<details><summary>The whole distribution: <a href="%s.csv">%s.csv</a> (%d rows)</summary>%s'
                         '</details>' % (name, name, len(rows), _table(rows)))
    parts.append("</body></html>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
