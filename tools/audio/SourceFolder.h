#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace leapling::audio {

// The shared driver of the sound tools: turns every source file under a folder into one asset file under
// another, keeping sub-folders ("gallery/chime.json" becomes "gallery/chime.wav"), in name order.
class SourceFolder {
public:
    // Makes the bytes of one asset from a source's text; `file` names the source in messages, `report` takes
    // the line printed for it. Throws SourceError (or std::runtime_error) on a bad source.
    using Convert = std::function<std::vector<unsigned char>(const std::string& text, const std::string& file,
                                                             std::string& report)>;

    // Runs a tool's command line: TOOL SOURCE_FOLDER ASSET_FOLDER. Every source is tried; a bad one is reported
    // with its file and leaves its old asset untouched. Returns the process exit code.
    static int Run(int argc, char** argv, const std::string& sourceExtension, const std::string& assetExtension,
                   const Convert& convert);

    static std::string ReadText(const std::filesystem::path& file);
};

}  // namespace leapling::audio
