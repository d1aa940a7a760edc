/*
 * Turns the manifest into finished files: atlases, single images, particle files, sounds and data.
 * The sources and the font are loaded first, and a failure there ends the run; after that each
 * stage runs even if an earlier one failed, so one run reports as many problems as it can. The
 * stages share the manifest, the roster, the card artwork and a cache of drawn pictures. Pictures
 * are drawn here but encoded and saved through a queue, whose failures are collected at the end;
 * the other files are written at once.
 */
#include "tools/assetgen/generator.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/plist.h"
#include "tools/assetgen/atlas_packer.h"
#include "tools/assetgen/card_art.h"
#include "tools/assetgen/contact_sheet.h"
#include "tools/assetgen/data_files.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/painters.h"
#include "tools/assetgen/particles.h"
#include "tools/assetgen/save_queue.h"
#include "tools/assetgen/sounds.h"
#include "tools/assetgen/tsv.h"

namespace assetgen {

namespace {

namespace fs = std::filesystem;

// The length is tested first because the subtraction would wrap for a string shorter than the
// suffix.
bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Painters that read the entry's own name draw a different picture per name.
bool drawsFromName(std::string_view look) {
    // A look that is not listed is cached by look, colour, caption and size alone, so entries that
    // differ only in name get the same picture.
    static const std::set<std::string_view> kLooks = {"portrait", "nametag", "profile",  "picture",
                                                      "item",     "page",    "backdrop", "stain",
                                                      "burst",    "stroke",  "branch",   "card"};
    return kLooks.count(look) > 0;
}

// The card faces and the back: drawn from the SVG sources.
bool isCardPicture(const ManifestEntry& e) {
    return e.look == "card" || e.look == "card_back";
}

// Splits on whitespace, so a blank text gives an empty list and a file name listed in a caption
// cannot contain spaces.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

class Generator {
  public:
    explicit Generator(const GeneratorOptions& o) : _o(o) {}

    bool run() {
        if (!loadSources() || !openFont()) return false;
        bool ok = writeAtlases();
        // The call stands before "&& ok" so that the stage still runs after a failure; the other
        // way round it would be skipped.
        ok = writeContactSheet() && ok;
        ok = writeImages() && ok;
        ok = writeParticles() && ok;
        ok = writeSounds() && ok;
        ok = writeData() && ok;
        // Failures of queued saves are known only now, so the result must not be settled before
        // this loop.
        for (const std::string& failure : _saves.finish())
            ok = fail(failure);
        if (ok) yume::log("assetgen: %d files in %s", _written, _o.outputDir.c_str());
        return ok;
    }

  private:
    std::string textPath(const std::string& file) const { return _o.sourceDir + "/text/" + file; }

    // Logs and returns false, so that callers can report and fail in one expression.
    bool fail(const std::string& message) {
        yume::log("assetgen: %s", message.c_str());
        return false;
    }

    // Problems are collected rather than stopping at the first, then logged together. A single one
    // is enough to end the run before anything is written.
    bool loadSources() {
        std::string text;
        std::string manifestPath = _o.sourceDir + "/" + _o.manifestFile;
        if (!readTextFile(manifestPath, text)) return fail("cannot read " + manifestPath);
        std::vector<std::string> errors;
        _manifest = parseManifest(text, errors);
        // The roster is filled before any drawing, since the painters receive it through their
        // context and writeData later builds the season files from it.
        for (const ManifestEntry* e : _manifest.ofKind(AssetKind::Data)) {
            if (e->look != "season") continue;
            std::vector<std::string> files = words(e->caption);
            if (files.size() != 2) {
                errors.push_back(e->name + ": a season names its characters and items files");
                continue;
            }
            loadCharacters(textPath(files[0]), _roster.characters, errors);
            loadItems(textPath(files[1]), _roster.items, errors);
        }
        loadHelpPages(textPath("help_pages.tsv"), _roster.helpPages, errors);
        _cardArt.load(_o.sourceDir + "/cards", errors);
        // Checked up front because the card painter does not fail on missing artwork: it would
        // draw the plain caption instead.
        for (const ManifestEntry& e : _manifest.entries)
            if (isCardPicture(e) && !_cardArt.has(e.name))
                errors.push_back(e.name + ": no group \"" + artId(e.name) + "\" in " + _o.sourceDir +
                                 "/cards");
        for (auto& e : errors)
            yume::log("assetgen: %s", e.c_str());
        return errors.empty();
    }

    bool openFont() {
        if (!_fonts.open(_o.fontPath)) return fail("cannot open the font " + _o.fontPath);
        return true;
    }

    // The picture of one entry; equal pictures are drawn once, pictures of one name are not kept.
    std::shared_ptr<const Canvas> render(const ManifestEntry& e) {
        bool shared = !drawsFromName(e.look);
        // The key holds what may make two shared pictures differ. The tabs keep neighbouring
        // fields apart, so look "ab" with colour "c" is not taken for look "a" with colour "bc".
        std::string key = e.look + '\t' + e.colour + '\t' + e.caption + '\t' + std::to_string(e.width) + 'x' +
                          std::to_string(e.height);
        if (shared) {
            auto it = _rendered.find(key);
            if (it != _rendered.end()) return it->second;
        }
        // Failures below return null after logging and are not cached, so each entry with the same
        // fault is reported by its own name.
        Painter painter = findPainter(e.look);
        if (!painter) {
            fail("no painter for look \"" + e.look + "\" of " + e.name);
            return nullptr;
        }
        auto canvas = std::make_shared<Canvas>(e.width, e.height);
        if (!canvas->valid()) {
            fail("cannot make a " + std::to_string(e.width) + "x" + std::to_string(e.height) +
                 " picture for " + e.name);
            return nullptr;
        }
        PaintContext ctx{_fonts, _roster, _cardArt, &_manifest};
        painter(*canvas, e, ctx);
        // The cache and queued saves may hold the same canvas, so it must not be changed once
        // painting is done.
        if (shared) _rendered.emplace(key, canvas);
        return canvas;
    }

    // A folder that already exists is no error. Parents are made as needed.
    bool prepare(const std::string& path) {
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        if (ec) return fail("cannot make the folder for " + path + ": " + ec.message());
        return true;
    }

    // Queued: the encoding runs on a worker while drawing goes on. An atlas page in PNG is written
    // in the form that decodes fastest, since the game decodes its atlases while the player waits.
    bool saveImage(std::shared_ptr<const Canvas> canvas, const std::string& relative, bool atlasPage = false) {
        std::string path = _o.outputDir + "/" + relative;
        if (!prepare(path)) return false;
        // The job may run after this method has returned, so it owns its path and a share of the
        // canvas instead of referring to locals.
        _saves.add([canvas = std::move(canvas), path, atlasPage]() -> std::string {
            bool jpg = endsWith(path, ".jpg");
            if (atlasPage && !jpg) {
                std::string png = encodePageForFastDecoding(*canvas);
                return !png.empty() && yume::writeFileAtomically(path, png) ? std::string() : "cannot write " + path;
            }
            // JPEG is flattened over opaque black at quality 88.
            bool ok = jpg ? canvas->saveJpg(path, 88, {0, 0, 0, 255}) : canvas->savePng(path);
            // SDL keeps its error text per thread, so it has to be read inside the job, not when
            // the failures are collected.
            return ok ? std::string() : "cannot write " + path + ": " + SDL_GetError();
        });
        // Counts queued files, not finished ones. The total is logged only when no save has
        // failed, so it is right whenever it is shown.
        ++_written;
        return true;
    }

    bool saveBytes(const std::string& bytes, const std::string& relative) {
        std::string path = _o.outputDir + "/" + relative;
        if (!prepare(path)) return false;
        if (!yume::writeFileAtomically(path, bytes)) return fail("cannot write " + path);
        ++_written;
        return true;
    }

    bool writeAtlases() {
        bool ok = true;
        for (const ManifestEntry* atlas : _manifest.ofKind(AssetKind::Atlas)) {
            // The inputs are built in the order of the frames, so placement i belongs to frame i.
            std::vector<const ManifestEntry*> frames = _manifest.framesOf(atlas->name);
            std::vector<PackInput> inputs;
            for (auto* f : frames)
                inputs.push_back({f->name, f->width, f->height});
            auto pack = packShelves(inputs);
            // An atlas that does not fit is reported and skipped; the remaining ones are still
            // made.
            if (!pack) {
                ok = fail(atlas->name + ": its frames do not fit on one 4096 x 4096 page");
                continue;
            }
            auto page = std::make_shared<Canvas>(pack->pageWidth, pack->pageHeight);
            for (size_t i = 0; i < frames.size(); ++i) {
                auto picture = render(*frames[i]);
                if (!picture) {
                    // A frame that cannot be drawn leaves its place on the page empty. The page is
                    // still saved, but the run counts as failed.
                    ok = false;
                    continue;
                }
                // Copied rather than blended, so the alpha of the frame reaches the page
                // unchanged.
                page->copy(*picture, pack->placements[i].x, pack->placements[i].y);
            }
            // For an atlas the look is the picture's format: "cards.plist" with look "jpg" gets
            // the page "cards.jpg", in the same folder as its description.
            std::string pageFile = fs::path(atlas->name).replace_extension("." + atlas->look).string();
            ok = saveImage(page, atlas->place + "/" + pageFile, true) && ok;
            ok = saveBytes(yume::plist::serialize(describeAtlas(*pack, pageFile)), atlas->relativePath()) &&
                 ok;
        }
        return ok;
    }

    // The faces and the back side by side, as rendered into the atlas.
    bool writeContactSheet() {
        // The sheet is optional: neither an empty path nor a manifest without cards is a failure.
        if (_o.contactSheet.empty()) return true;
        std::vector<std::shared_ptr<const Canvas>> pictures;
        // A card that fails to draw is logged by render and left out of the sheet.
        for (const ManifestEntry& e : _manifest.entries)
            if (isCardPicture(e))
                if (auto picture = render(e)) pictures.push_back(std::move(picture));
        if (pictures.empty()) return true;
        auto sheet = std::make_shared<Canvas>(contactSheet(pictures));
        if (!sheet->valid()) return fail("cannot make the card sheet");
        // The path is used as given, not placed under the output folder, and the sheet is not
        // counted among the written files.
        std::string path = _o.contactSheet;
        _saves.add([sheet, path]() -> std::string {
            return sheet->savePng(path) ? std::string() : "cannot write " + path + ": " + SDL_GetError();
        });
        return true;
    }

    bool writeImages() {
        bool ok = true;
        for (const ManifestEntry* e : _manifest.ofKind(AssetKind::Image)) {
            auto picture = render(*e);
            // The null test comes first, so a picture that could not be drawn is never queued.
            ok = (picture && saveImage(std::move(picture), e->relativePath())) && ok;
        }
        return ok;
    }

    bool writeParticles() {
        bool ok = true;
        for (const ManifestEntry* e : _manifest.ofKind(AssetKind::Particle)) {
            auto effect = particlePreset(e->look);
            if (!effect) {
                ok = fail("no particle preset \"" + e->look + "\" for " + e->name);
                continue;
            }
            // The engine looks for the texture beside the particle file.
            std::string texture = yume::valueAt(*effect, "textureFileName").asString();
            const ManifestEntry* t = _manifest.find(texture);
            // An entry of another kind or in another folder does not count. The effect is then not
            // written at all.
            if (!t || t->kind != AssetKind::Image || t->place != e->place) {
                ok = fail(e->name + " needs the image " + texture + " in " + e->place);
                continue;
            }
            ok = saveBytes(yume::plist::serialize(*effect), e->relativePath()) && ok;
        }
        return ok;
    }

    bool writeSounds() {
        bool ok = true;
        // Sounds and music share one set of recipes, chosen by look.
        for (AssetKind kind : {AssetKind::Sound, AssetKind::Music})
            for (const ManifestEntry* e : _manifest.ofKind(kind)) {
                auto wav = synthesize(e->look);
                if (!wav) {
                    ok = fail("no sound recipe \"" + e->look + "\" for " + e->name);
                    continue;
                }
                ok = saveBytes(*wav, e->relativePath()) && ok;
            }
        return ok;
    }

    bool writeData() {
        bool ok = true;
        for (const ManifestEntry* e : _manifest.ofKind(AssetKind::Data)) {
            // Fresh for each entry, so a fault in one data file does not hold back the next.
            std::vector<std::string> errors;
            yume::ValueMap root;
            if (e->look == "season") {
                // Uses the roster filled by loadSources; the season's text files are not read
                // again.
                root = seasonFile(_roster.characters, _roster.items);
            } else if (e->look == "config" || e->look == "words") {
                // The terms file, then (for "config.plist") the file of settings.
                std::vector<std::string> sources = words(e->caption);
                std::vector<Term> terms;
                std::vector<Setting> settings;
                // An entry without a caption names no files and yields a dictionary with two empty
                // lists.
                if (!sources.empty()) loadTerms(textPath(sources[0]), terms, errors);
                if (sources.size() > 1) loadSettings(textPath(sources[1]), settings, errors);
                root = configFile(terms, settings);
            } else if (e->look == "filelist") {
                for (auto& m : errors)
                    fail(m);
                // The list is JSON, so it is saved here and skips the plist step below.
                ok = saveBytes(fileListJson(_manifest.namesAtRoot()), e->relativePath()) && ok;
                continue;
            } else {
                // The recorded error keeps the empty dictionary from being written.
                errors.push_back("no data builder \"" + e->look + "\" for " + e->name);
            }
            for (auto& m : errors)
                fail(m);
            // Nothing is saved for an entry with errors, so a half-read source does not produce a
            // file.
            ok = errors.empty() && saveBytes(yume::plist::serialize(root), e->relativePath()) && ok;
        }
        return ok;
    }

    // Held by reference, so the options must outlive the generator.
    const GeneratorOptions& _o;
    Manifest _manifest;
    Roster _roster;
    Fonts _fonts;
    CardArt _cardArt;
    std::map<std::string, std::shared_ptr<const Canvas>> _rendered;
    // The hardware count may be reported as 0, so the floor gives two: 0 becomes 2, 8 stays 8.
    SaveQueue _saves{std::max(2u, std::thread::hardware_concurrency())};
    int _written = 0;
};

} // namespace

// The font library has to be running before the generator opens its font.
bool generateContent(const GeneratorOptions& options) {
    if (TTF_Init() != 0) {
        yume::log("assetgen: cannot start the font renderer: %s", TTF_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    bool ok;
    {
        // The inner block destroys the generator, with its fonts and save queue, before the
        // libraries they rely on are shut down.
        Generator generator(options);
        ok = generator.run();
    }
    IMG_Quit();
    TTF_Quit();
    return ok;
}

} // namespace assetgen
