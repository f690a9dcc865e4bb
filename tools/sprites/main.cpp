// leapling_sprites: draws the game's sprite sheets from their text-grid sources.
//
//     leapling_sprites --palette tools/sprites/palette.txt --sources tools/sprites/art --out assets/sprites
//                      [--contact-sheet docs/contact-sheet.png]
//     leapling_sprites --palette tools/sprites/palette.txt --sources tools/sprites/icons --out packaging/icons/hicolor
//                      --icon-sizes 16,32,48,64,128,256
//
// For each source NAME.txt it writes NAME.png, NAME.json when the source has frames and NAME.tsj when it is a
// tileset; with --icon-sizes, SIZExSIZE/apps/NAME.png at each size instead (the desktop icon theme's layout).
// Files whose bytes would not change are left alone.

#include "ContactSheet.h"
#include "Palette.h"
#include "PngWriter.h"
#include "SpriteOutputs.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

int Run(const std::map<std::string, std::string>& options) {
    using namespace leapling::sprites;
    const Palette palette = Palette::Load(options.at("--palette"));
    const std::filesystem::path out = options.at("--out");
    const auto sources = LoadSourceFolder(options.at("--sources"), palette);
    if (auto list = options.find("--icon-sizes"); list != options.end()) {
        const std::vector<int> sizes = ParseIconSizes(list->second);
        for (const SpriteSource& source : sources)
            for (const IconFile& icon : IconFiles(source, sizes))
                WriteIfChanged(out / icon.file, EncodePng(icon.picture));
        std::cout << "leapling_sprites: " << sources.size() << " icons drawn into " << out.string() << '\n';
        return 0;
    }
    for (const SpriteSource& source : sources) {
        const std::filesystem::path base = out / source.name;
        WriteIfChanged(base.string() + ".png", EncodePng(source.picture));
        if (!source.frames.empty()) WriteIfChanged(base.string() + ".json", Bytes(FrameListJson(source)));
        if (source.tileset) WriteIfChanged(base.string() + ".tsj", Bytes(TilesetJson(source)));
    }
    if (auto sheet = options.find("--contact-sheet"); sheet != options.end())
        WriteIfChanged(sheet->second, EncodePng(BuildContactSheet(sources)));
    std::cout << "leapling_sprites: " << sources.size() << " sources drawn into " << out.string() << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    const bool complete =
        argc % 2 == 1 && options.count("--palette") && options.count("--sources") && options.count("--out");
    if (!complete) {
        std::cerr << "usage: leapling_sprites --palette FILE --sources DIR --out DIR [--contact-sheet FILE]\n"
                     "       leapling_sprites --palette FILE --sources DIR --out DIR --icon-sizes N,N,...\n";
        return 2;
    }
    try {
        return Run(options);
    } catch (const std::exception& error) {
        std::cerr << "leapling_sprites: " << error.what() << '\n';
        return 1;
    }
}
