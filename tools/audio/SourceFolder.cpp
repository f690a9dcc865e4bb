/*
 * Runs a whole conversion tool: checks the command line, gathers the matching sources under a
 * folder, and converts and saves them one by one. The caller supplies only the step from text to
 * bytes. Exceptions are caught per file, so a failure is counted and the loop goes on. The exit
 * code is 2 for a bad command line or source folder, 1 for failed or absent sources, and 0
 * otherwise.
 */
#include "SourceFolder.h"

#include "SoundWriter.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace leapling::audio {

std::string SourceFolder::ReadText(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.generic_string() + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int SourceFolder::Run(int argc, char** argv, const std::string& sourceExtension, const std::string& assetExtension,
                      const Convert& convert) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " SOURCE_FOLDER ASSET_FOLDER\n";
        return 2;
    }
    const std::filesystem::path sources = argv[1];
    const std::filesystem::path assets = argv[2];
    if (!std::filesystem::is_directory(sources)) {
        std::cerr << sources.generic_string() << ": no such folder\n";
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        if (entry.is_regular_file() && entry.path().extension() == sourceExtension) files.push_back(entry.path());
    }
    // Directory iteration has no defined order, so sorting keeps the output the same from run to
    // run.
    std::sort(files.begin(), files.end());
    int failures = 0;
    for (const std::filesystem::path& file : files) {
        const std::filesystem::path relative = file.lexically_relative(sources);
        const std::filesystem::path target = (assets / relative).replace_extension(assetExtension);
        try {
            std::string report;
            // Conversion finishes before the target is opened, which is why a bad source cannot
            // damage an existing asset.
            const std::vector<unsigned char> bytes =
                convert(ReadText(file), std::filesystem::proximate(file).generic_string(), report);
            SoundWriter::Save(target, bytes);
            std::cout << std::filesystem::proximate(target).generic_string() << ": " << bytes.size() << " bytes, "
                      << report << "\n";
        } catch (const std::exception& error) {
            std::cerr << "error: " << error.what() << "\n";
            ++failures;
        }
    }
    if (files.empty()) std::cerr << sources.generic_string() << ": no " << sourceExtension << " sources\n";
    // Finding no sources counts as failure, so a wrong folder or extension does not pass as
    // success.
    return failures == 0 && !files.empty() ? 0 : 1;
}

}  // namespace leapling::audio
