/*
 * Connects the look column of the manifest to the code that draws it. A caller passes an entry's
 * look to findPainter, gets back a function pointer and calls it with the canvas, the entry and
 * the context. Painters in turn call entryColour to get their main colour. The table is constant,
 * so lookups share no changing state.
 */
#include "tools/assetgen/painters.h"

#include "tools/assetgen/painter_set.h"

namespace assetgen {

namespace {

// One row for each look. The search takes the first match, so a second row with the same word
// would never be used.
constexpr struct {
    std::string_view look;
    Painter painter;
} kPainters[] = {
    {"card", paint::card},
    {"card_back", paint::cardBack},
    {"card_white", paint::cardWhite},
    {"card_black", paint::cardBlack},
    {"button", paint::button},
    {"button_pressed", paint::buttonPressed},
    {"button_disabled", paint::buttonDisabled},
    {"toggle_off", paint::toggleOff},
    {"toggle_on", paint::toggleOn},
    {"plate", paint::plate},
    {"level", paint::level},
    {"lock", paint::lock},
    {"badge", paint::badge},
    {"balloon", paint::balloon},
    {"heading", paint::heading},
    {"strip", paint::strip},
    {"logo", paint::logo},
    {"text", paint::text},
    {"title", paint::title},
    {"digit", paint::digit},
    {"notice", paint::notice},
    {"dummy", paint::dummy},
    {"backdrop", paint::backdrop},
    {"rays", paint::rays},
    {"door", paint::door},
    {"mask", paint::mask},
    {"mask_fade", paint::maskFade},
    {"mask_below_menu", paint::maskBelowMenu},
    {"veil", paint::veil},
    {"glow", paint::glow},
    {"stain", paint::stain},
    {"mountains", paint::mountains},
    {"waves", paint::waves},
    {"frame", paint::frame},
    {"grid", paint::grid},
    {"cell", paint::cell},
    {"clear", paint::clear},
    {"line", paint::line},
    {"bar", paint::bar},
    {"burst", paint::burst},
    {"stroke", paint::stroke},
    {"square", paint::square},
    {"sparkle", paint::sparkle},
    {"crest", paint::crest},
    {"strand", paint::strand},
    {"panel", paint::panel},
    {"figure", paint::figure},
    {"cloud", paint::cloud},
    {"drop", paint::drop},
    {"tree", paint::tree},
    {"flower", paint::flower},
    {"animal", paint::animal},
    {"branch", paint::branch},
    {"moon", paint::moon},
    {"dot", paint::dot},
    {"petal", paint::petal},
    {"streak", paint::streak},
    {"paper", paint::paper},
    {"star", paint::star},
    {"portrait", paint::portrait},
    {"nametag", paint::nametag},
    {"profile", paint::profile},
    {"picture", paint::picture},
    {"item", paint::item},
    {"page", paint::page},
};

} // namespace

// The match is exact, including case and underscores: "card_back" is found, "cardBack" is not. An
// unknown look gives null, which the caller must test before calling.
Painter findPainter(std::string_view look) {
    for (auto& p : kPainters)
        if (p.look == look) return p.painter;
    return nullptr;
}

// parseManifest leaves the colour empty for "-" and otherwise lets only "#rrggbb" through, so
// entries from it bring parseColour one of those two forms.
Rgba entryColour(const ManifestEntry& e, Rgba fallback) {
    return parseColour(e.colour, fallback);
}

} // namespace assetgen
