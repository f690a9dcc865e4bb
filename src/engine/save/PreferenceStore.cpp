/*
 * Keeps typed values in a sorted map and mirrors them to one JSON file. Writing goes from Set
 * through Save and Render to an atomic file replacement; reading goes from Load through
 * SaveReader, which fills its own map and hands it over only when the whole text was accepted.
 * Whatever stops the existing file from being replaced is recorded in keepFileReason_, which Save
 * consults before each write. An open sandbox cuts the path after the map, so neither the file nor
 * the change listener sees those writes.
 */
#include "engine/save/PreferenceStore.h"

#include "engine/save/SafeFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace leapling {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value>;

// Escapes text as a JSON string. The replace handler matters: with the default one, dump throws on
// invalid UTF-8, and a single bad string would stop the store from being written.
std::string Quote(const std::string& text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); }

// Shortest text that parses back to the same float, kept recognisable as a float by a '.' or exponent.
std::string FiniteFloatText(float value) {
    std::array<char, 32> buffer;
    char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    std::string text(buffer.data(), end);
    // 3.0f comes out of to_chars as "3" and becomes "3.0"; 1e20f gives "1e+20" and stays. Without
    // the suffix the reader would store an int, and GetFloat on that key would then return 0.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// File is indented and spells out NaN and infinities so they can be read back; Report is compact
// and turns them into null, which SaveReader refuses.
enum class Layout { File, Report };

std::string FloatText(float value, Layout layout) {
    if (std::isfinite(value)) {
        return FiniteFloatText(value);
    }
    if (layout == Layout::Report) {
        return "null";
    }
    const char* name = std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    return std::string("{\"float\": \"") + name + "\"}";
}

std::string ValueText(const Value& value, Layout layout) {
    if (const int* number = std::get_if<int>(&value)) {
        return std::to_string(*number);
    }
    if (const float* number = std::get_if<float>(&value)) {
        return FloatText(*number, layout);
    }
    return Quote(std::get<std::string>(value));
}

// Built by hand rather than through nlohmann so floats keep their shortest float (not double) text.
std::string Render(const Values& values, Layout layout) {
    const bool pretty = layout == Layout::File;
    std::string text = "{";
    // Empty before the first entry and a comma afterwards, so no trailing comma is written. An
    // empty map gives "{}" in both layouts, with a final newline only in File.
    const char* separator = "";
    for (const auto& [key, value] : values) {
        text += separator;
        text += pretty ? "\n  " : "";
        text += Quote(key);
        text += pretty ? ": " : ":";
        text += ValueText(value, layout);
        separator = ",";
    }
    if (pretty && !values.empty()) {
        text += "\n";
    }
    text += pretty ? "}\n" : "}";
    return text;
}

// Streams the saved JSON straight into values. Working on the token text rather than a parsed document
// lets integers that overflow 64 bits be rejected instead of silently becoming doubles, and lets floats be
// parsed directly as float.
class SaveReader final : public nlohmann::json_sax<Json> {
public:
    // Leaves the reader's map moved from, so call it once, after a successful parse.
    Values TakeValues() { return std::move(values_); }
    const std::string& Problem() const { return problem_; }

    bool null() override { return Unsupported("null"); }
    bool boolean(bool) override { return Unsupported("a boolean"); }
    bool number_integer(number_integer_t value) override { return Number(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Number(std::to_string(value)); }
    bool number_float(number_float_t, const string_t& text) override { return Number(text); }
    bool string(string_t& text) override;
    bool binary(binary_t&) override { return Unsupported("binary data"); }
    bool start_object(std::size_t) override;
    bool key(string_t& name) override;
    bool end_object() override;
    bool start_array(std::size_t) override { return Unsupported("an array"); }
    // Unreachable: arrays are refused as soon as they start.
    bool end_array() override { return false; }
    // Called for malformed JSON. When one of the handlers above returns false the parser just
    // stops, so the message set by Reject or Unsupported survives.
    bool parse_error(std::size_t, const std::string&, const Json::exception& error) override {
        problem_ = error.what();
        return false;
    }

private:
    // What the next value may be, from where it stands in the document.
    enum class Slot { Root, Entry, TypedInt, TypedFloat, TypedString };

    bool Number(const std::string& text);
    bool StoreInt(const std::string& text);
    bool StoreFloat(const std::string& text);
    bool Store(Value value);
    bool Unsupported(const std::string& kind);
    bool Reject(const std::string& why);

    Values values_;
    std::string problem_;
    // The top-level key being read. It stays put inside a typed object, so {"Speed": {"float":
    // "inf"}} is stored, and complained about, under "Speed".
    std::string entryKey_;
    Slot slot_ = Slot::Root;
    // Open objects: 0 before the root, 1 among the entries, 2 inside a typed value.
    int depth_ = 0;
    bool typedHasMember_ = false;
};

bool SaveReader::Number(const std::string& text) {
    // Decided by spelling, not by value: as a plain entry "1e2" is the float 100, and under "int"
    // it is refused although it is whole. An integer too big for 64 bits arrives through
    // number_float with its digits intact, so it still counts as integral and fails in StoreInt.
    const bool integral = text.find_first_of(".eE") == std::string::npos;
    switch (slot_) {
        case Slot::Entry:
            return integral ? StoreInt(text) : StoreFloat(text);
        case Slot::TypedInt:
            return integral ? StoreInt(text) : Reject("an \"int\" must be a whole number");
        case Slot::TypedFloat:
            return StoreFloat(text);
        case Slot::TypedString:
            return Reject("a \"string\" must hold a JSON string");
        case Slot::Root:
            break;
    }
    return Unsupported("a number");
}

bool SaveReader::string(string_t& text) {
    switch (slot_) {
        case Slot::Entry:
        case Slot::TypedString:
            return Store(std::move(text));
        case Slot::TypedFloat:
            if (text == "nan") {
                return Store(std::numeric_limits<float>::quiet_NaN());
            }
            if (text == "inf" || text == "-inf") {
                const float infinity = std::numeric_limits<float>::infinity();
                return Store(text == "inf" ? infinity : -infinity);
            }
            return Reject("a \"float\" text must be \"nan\", \"inf\" or \"-inf\"");
        case Slot::TypedInt:
            return Reject("an \"int\" must be a whole number");
        case Slot::Root:
            break;
    }
    return Unsupported("a string");
}

bool SaveReader::StoreInt(const std::string& text) {
    int value = 0;
    // from_chars reports overflow instead of wrapping: 2147483647 is stored, 2147483648 is
    // rejected. The end check also refuses text that was only partly consumed.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return Reject(text + " is outside the 32-bit integer range");
    }
    return Store(value);
}

bool SaveReader::StoreFloat(const std::string& text) {
    float value = 0.0f;
    // Parsing straight to float avoids rounding twice by way of double. A number a double can hold
    // but a float cannot, such as 1e40, is rejected rather than turned into infinity.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return Reject(text + " is outside the float range");
    }
    return Store(value);
}

bool SaveReader::Store(Value value) {
    // Assignment rather than insertion, so when a key appears twice in the file the later value
    // wins.
    values_[entryKey_] = std::move(value);
    return true;
}

bool SaveReader::start_object(std::size_t) {
    if (depth_ == 2) {
        return Reject("a typed value cannot contain an object");
    }
    ++depth_;
    // Cleared for each new object, so one typed value's member does not count against the next.
    typedHasMember_ = false;
    return true;
}

bool SaveReader::key(string_t& name) {
    // At depth 1 a name is a preference key; deeper it is a type tag that picks the slot for the
    // value after it. Returning to depth 1 needs no reset of the slot, because the next key sets
    // it to Entry.
    if (depth_ == 1) {
        entryKey_ = std::move(name);
        slot_ = Slot::Entry;
        return true;
    }
    if (typedHasMember_) {
        return Reject("a typed value must have exactly one member");
    }
    typedHasMember_ = true;
    if (name == "int") {
        slot_ = Slot::TypedInt;
    } else if (name == "float") {
        slot_ = Slot::TypedFloat;
    } else if (name == "string") {
        slot_ = Slot::TypedString;
    } else {
        return Reject("unknown type " + Quote(name));
    }
    return true;
}

bool SaveReader::end_object() {
    // Catches {"Speed": {}}, where no key call ever came to notice the missing member.
    if (depth_ == 2 && !typedHasMember_) {
        return Reject("a typed value must have exactly one member");
    }
    --depth_;
    return true;
}

bool SaveReader::Unsupported(const std::string& kind) {
    // Before the root object opens there is no entry to name, so the message speaks of the top
    // level instead.
    if (depth_ == 0) {
        problem_ = "the top level is not a JSON object";
        return false;
    }
    return Reject(kind + " is not a supported value");
}

bool SaveReader::Reject(const std::string& why) {
    problem_ = "entry " + Quote(entryKey_) + ": " + why;
    return false;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

// The lock comes before Load, so the file is not read while another process holding the lock may
// be replacing it. An empty sink is swapped for one that does nothing, which lets the rest of the
// class call log_ without testing it.
PreferenceStore::PreferenceStore(std::filesystem::path path, LogSink log, Writers writers)
    : path_(std::move(path)), log_(log ? std::move(log) : [](const std::string&) {}) {
    if (writers == Writers::One) {
        lock_ = std::make_unique<SaveFolderLock>(path_.parent_path().empty() ? fs::path(".") : path_.parent_path());
        // Only under a held lock: otherwise a leftover could be the temporary file another writer
        // is still filling.
        if (lock_->Held()) SafeFile::RemoveTemporaries(path_);
    }
    Load();
}

template <typename T>
T PreferenceStore::Get(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return T{};
    }
    // The type must match exactly, with no conversion: a key holding the int 5 reads as 0.0f
    // through GetFloat.
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : T{};
}

int PreferenceStore::GetInt(const std::string& key) const { return Get<int>(key); }

float PreferenceStore::GetFloat(const std::string& key) const { return Get<float>(key); }

std::string PreferenceStore::GetString(const std::string& key) const { return Get<std::string>(key); }

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }

void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }

void PreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

std::string PreferenceStore::ToJsonText() const { return Render(values_, Layout::Report); }

const std::filesystem::path& PreferenceStore::Path() const { return path_; }

void PreferenceStore::Set(const std::string& key, Value value) {
    values_[key] = std::move(value);
    if (sandboxed_) return;
    Save();
    if (changed_) changed_(key);
}

void PreferenceStore::OpenSandbox() {
    // The guard keeps the first snapshot. Taking another while open would replace the real values
    // with ones the sandbox had already changed.
    if (!sandboxed_) sandboxed_ = values_;
}

void PreferenceStore::CloseSandbox() {
    if (!sandboxed_) return;
    // No Save is needed, since sandboxed writes did not reach the file.
    values_ = std::move(*sandboxed_);
    sandboxed_.reset();
}

void PreferenceStore::Load() {
    // Never opened for reading: a FIFO would hold up the start for as long as nothing writes to it.
    if (const std::string kind = SafeFile::NotAFile(path_); !kind.empty()) {
        keepFileReason_ = "it is " + kind + ", not a file";
        log_("Saved preferences " + path_.string() + " are " + kind +
             ", not a file; starting with defaults and leaving it untouched");
        return;
    }
    std::string bytes;
    const std::error_code error = SafeFile::ReadWhole(path_, bytes);
    // A missing file leaves keepFileReason_ empty, so the first Set is free to create it.
    if (error == std::errc::no_such_file_or_directory) {
        return;
    }
    if (error) {
        keepFileReason_ = "the existing file could not be read (" + error.message() + ")";
        log_("Could not read saved preferences " + path_.string() + ": " + error.message() +
             "; starting with defaults and leaving the file untouched");
        return;
    }
    // A rejected entry fails the whole parse, and the entries read before it are dropped with the
    // reader instead of being loaded as a partial save.
    SaveReader reader;
    if (Json::sax_parse(bytes, &reader)) {
        values_ = reader.TakeValues();
        return;
    }
    SetAsideDamagedFile(reader.Problem());
}

void PreferenceStore::SetAsideDamagedFile(const std::string& reason) {
    const fs::path aside = SafeFile::UnusedDamagedName(path_);
    std::error_code error;
    fs::rename(path_, aside, error);
    const std::string damaged = "Saved preferences " + path_.string() + " were damaged (" + reason + ")";
    if (error) {
        // Blocks saving for the rest of the session, because the damaged original still sits at
        // the path. After a successful rename the reason stays empty and the next Save writes a
        // fresh file there.
        keepFileReason_ = "the damaged file could not be moved aside (" + error.message() + ")";
        log_(damaged + " and could not be moved to " + aside.string() + " (" + error.message() +
             "); starting with defaults and leaving them untouched");
        return;
    }
    log_(damaged + "; kept them as " + aside.string() + " and started with defaults");
}

void PreferenceStore::Save() {
    if (path_.empty()) {
        return;
    }
    // A standing reason counts as a failure without touching the disk, so it is logged at the
    // first Save and Persisted() is false from then on.
    std::string failure = keepFileReason_;
    if (failure.empty()) {
        if (const std::error_code error = SafeFile::ReplaceAtomically(path_, Render(values_, Layout::File))) {
            failure = error.message();
        }
    }
    if (failure.empty()) {
        // A successful write ends the outage, so a later failure is logged again.
        writeFailureLogged_ = false;
        return;
    }
    // Set* may run every frame; one line per outage is enough.
    if (!writeFailureLogged_) {
        log_("Could not save preferences to " + path_.string() + ": " + failure + "; changes are kept in memory only");
        writeFailureLogged_ = true;
    }
}

}  // namespace leapling
