"""The report's page and its tables on disk: DIR/index.html with the pictures and CSV files beside it."""
import csv
import html


def _cell(value):
    if value is None:
        return ""
    if isinstance(value, float):
        return "%.4g" % value
    return str(value)


PREVIEW_ROWS = 15
# The levels a preview shows first: the first, the middle and the last.
PREVIEW_LEVELS = (1, 5, 9)


def preview_rows(rows):
    """The rows a table's preview shows: those at the levels that matter (1, 5 and 9) for the
    first koi-koi policy, up to PREVIEW_ROWS; tables without levels show their first rows."""
    if not rows or "level" not in rows[0]:
        return rows[:PREVIEW_ROWS]
    first = rows[0].get("policy")
    picked = [r for r in rows if r["level"] in PREVIEW_LEVELS and r.get("policy") == first]
    return (picked or rows)[:PREVIEW_ROWS]


def is_rate(column):
    """Columns that hold a share of 1 in the tables, shown and written as percentages."""
    return (column == "rate" or column.endswith(("_rate", "_share"))
            or column.startswith(("match_win_", "round_win_", "win_with_", "win_without_", "win_rate_", "difference",
                                  "effect")))


def in_percent(rows):
    """The rows with every rate as a percentage, its column named with "_pct"."""
    return [{(k + "_pct" if is_rate(k) else k): (100 * v if is_rate(k) and isinstance(v, (int, float)) else v)
             for k, v in row.items()} for row in rows]


def totals(rows, columns):
    """One row summing `columns` over every row, the other cells empty; None when nothing is summed."""
    if not rows or not columns:
        return None
    row = {c: None for c in rows[0]}
    first = next(iter(row))
    row[first] = "all %d rows" % len(rows)
    for c in columns:
        row[c] = sum(r.get(c) or 0 for r in rows)
    return row


def write_csv(path, rows):
    rows = in_percent(rows)
    columns = list(rows[0].keys()) if rows else []
    with open(path, "w", newline="", encoding="utf-8") as f:
        writer = csv.DictWriter(f, fieldnames=columns)
        writer.writeheader()
        for row in rows:
            writer.writerow({k: _cell(v) for k, v in row.items()})


def _table(rows, total=None):
    if not rows:
        return "<p><em>no data</em></p>"
    columns = list(rows[0].keys())

    def line(r, cls=""):
        return "<tr%s>%s</tr>" % (cls, "".join("<td>%s</td>" % html.escape(_cell(r.get(c))) for c in columns))

    head = "".join("<th>%s</th>" % html.escape(c) for c in columns)
    body = "".join(line(r) for r in rows)
    foot = "<tfoot>%s</tfoot>" % line(total, ' class="total"') if total else ""
    return '<div class="table"><table><thead><tr>%s</tr></thead><tbody>%s</tbody>%s</table></div>' % (head, body, foot)


def _preview(name, rows, sum_columns):
    """The CSV's link with its first rows and, where counts add up, the totals over every row."""
    picked = preview_rows(rows)
    shown = in_percent(picked)
    total = totals(rows, sum_columns)
    levels = sorted({r["level"] for r in picked if "level" in r})
    which = ("levels %s%s" % (", ".join(map(str, levels)), ", koi-koi %s" % picked[0]["policy"]
                              if "policy" in picked[0] else "")) if levels else "the first rows"
    lead = '<p>Table <a href="%s.csv">%s.csv</a>: %d rows%s.</p>' % (
        name, name, len(rows), ", %d shown (%s)" % (len(shown), which) if len(rows) > len(shown) else "")
    return lead + _table(shown, total)


STYLE = """
body { font-family: "IPAGothic", "DejaVu Sans", sans-serif; margin: 2em; max-width: 1700px; color: #222; }
h1 { margin-bottom: 0.2em; } h2 { border-bottom: 1px solid #ccc; margin-top: 2em; }
img { max-width: 100%; border: 1px solid #ddd; }
.table { max-height: 28em; overflow: auto; margin: 0.6em 0; border: 1px solid #ddd; }
table { border-collapse: collapse; font-size: 12px; }
th, td { border: 1px solid #e2e2e2; padding: 2px 6px; text-align: right; white-space: nowrap; }
th { background: #f2f2f2; position: sticky; top: 0; }
tr.total td { font-weight: bold; background: #fafafa; }
dl { display: grid; grid-template-columns: max-content auto; gap: 2px 1em; }
dt { font-weight: bold; }
.warn { color: #a00; }
"""


def write_page(path, made, sections, failed_runs):
    """`made`: (label, text) pairs saying how the report was made; `sections`: dicts with title,
    text, image (or None), the tables previewed as (CSV name, rows, columns summed in the totals row)
    and, under "more", tables only linked."""
    parts = ["<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">",
             "<title>Yumegatari balance report</title><style>%s</style></head><body>" % STYLE,
             "<h1>Yumegatari balance report</h1>",
             "<p>How hard each opponent is at each level, how much each of the computer's helps is worth, and "
             "how mon and experience flow, measured by playing the game's rules on the simulator. Rates are in "
             "percent; every table is a CSV file beside this page.</p>",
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
        for image in s.get("images", []):
            parts.append('<p><img src="%s" alt="%s"></p>' % (html.escape(image), html.escape(s["title"])))
        for name, rows, sum_columns in s["tables"]:
            parts.append(_preview(name, rows, sum_columns))
        for name, rows, what in s.get("more", []):
            parts.append('<p>%s: <a href="%s.csv">%s.csv</a> (%d rows)</p>' % (html.escape(what), name, name, len(rows)))
    parts.append("</body></html>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
