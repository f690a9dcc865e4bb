/*
 * Makes, checks and keeps a random UUID in a file. LoadOrCreate returns the kept id if IsValid
 * accepts it; otherwise it takes one from MakeRandom and writes it for the next run. Trouble with
 * the file is logged and does not keep the caller from getting an id.
 */
#include "engine/platform/DeviceId.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace leapling {

std::string DeviceId::MakeRandom() {
    std::random_device entropy;
    std::array<unsigned char, 16> bytes{};
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(entropy() & 0xFF);
    // Replaces the high four bits and keeps the low ones random: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Replaces the top two bits: 0xFF becomes 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string id;
    char hex[3];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits, the positions IsValid
        // checks.
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        id += hex;
    }
    return id;
}

// Checks the form alone: 32 lowercase hex digits and four dashes. Uppercase digits are refused,
// while the version and variant bits are not looked at.
bool DeviceId::IsValid(const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = id[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string DeviceId::LoadOrCreate(const std::filesystem::path& dataFolder,
                                   const std::function<void(const std::string&)>& log) {
    if (dataFolder.empty()) return MakeRandom();
    const std::filesystem::path file = dataFolder / kFileName;
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        std::ifstream in(file, std::ios::binary);
        std::string kept;
        std::getline(in, kept);
        if (IsValid(kept)) return kept;
        std::filesystem::path aside = file;
        aside += ".damaged";
        std::filesystem::rename(file, aside, error);
        log("The device id in " + file.generic_string() + " is damaged; it is kept as " + aside.generic_string() +
            " and a new id is made");
    }
    std::string id = MakeRandom();
    // Written beside and renamed, so a crash never leaves half an id.
    std::filesystem::path temporary = file;
    temporary += ".new";
    std::filesystem::create_directories(dataFolder, error);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << id << '\n';
        out.flush();
        // Also catches a file that could not be opened, so a failed create_directories above shows
        // up here.
        if (!out) {
            log("Cannot keep the device id in " + file.generic_string() + "; it lasts for this run only");
            return id;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) log("Cannot keep the device id in " + file.generic_string() + ": " + error.message());
    return id;
}

}  // namespace leapling
