#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/SoundStream.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <array>

namespace leapling {
namespace {

// A device cannot play at pitch 0 or below; slower than this is inaudible anyway.
constexpr float kMinimumPitch = 0.01f;

constexpr std::array<const char*, 2> kClipFolders = {"sounds", "music"};
// Music is long: it is read from its file while it plays rather than decoded whole when a scene loads.
constexpr std::string_view kStreamedFolder = "music";
constexpr std::array<const char*, 3> kClipExtensions = {".wav", ".ogg", ".flac"};

// Clip names come from content: they may name a sub-folder but never leave the clip folders.
bool StaysInClipFolders(std::string_view name) {
    if (name.empty() || name.find('\\') != std::string_view::npos) return false;
    const std::filesystem::path path(name);
    if (path.has_root_path()) return false;
    return std::none_of(path.begin(), path.end(),
                        [](const std::filesystem::path& part) { return part.empty() || part == "." || part == ".."; });
}

std::unique_ptr<AudioDevice> OpenDevice(Engine& engine, const AudioDeviceOpener& open) {
    if (!open) return std::make_unique<SilentAudioDevice>();
    std::string reason = "no device";
    try {
        if (auto device = open()) return device;
    } catch (const std::exception& error) {
        reason = error.what();
    }
    engine.Log("audio: cannot open a sound device (" + reason + "); the game runs silent");
    return std::make_unique<SilentAudioDevice>();
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine, const AudioDeviceOpener& open)
    : engine_(engine), device_(OpenDevice(engine, open)) {}

AudioSystem::~AudioSystem() = default;

std::shared_ptr<const AudioClip> AudioSystem::GetClip(std::string_view name) {
    if (const auto cached = clips_.find(name); cached != clips_.end()) return cached->second;
    if (!StaysInClipFolders(name)) {
        throw ContentError("sound name '" + std::string(name) + "' must be a plain name such as \"Jump\"");
    }
    const std::filesystem::path& root = engine_.GetContent().AssetsRoot();
    for (const char* folder : kClipFolders) {
        for (const char* extension : kClipExtensions) {
            const std::filesystem::path file = root / folder / (std::string(name) + extension);
            std::error_code error;
            if (!std::filesystem::is_regular_file(file, error)) continue;
            std::shared_ptr<const AudioClip> clip;
            try {
                clip = std::string_view(folder) == kStreamedFolder ? StreamClip(name, file) : DecodeClip(name, file);
            } catch (const ContentError& damaged) {
                engine_.Log(std::string(damaged.what()) + "; it stays silent");
            }
            return clips_.emplace(std::string(name), std::move(clip)).first->second;
        }
    }
    engine_.Log("unknown sound '" + std::string(name) + "': no " + std::string(name) + ".wav, .ogg or .flac in " +
                (root / "sounds").generic_string() + " or " + (root / "music").generic_string() + "; it stays silent");
    return clips_.emplace(std::string(name), nullptr).first->second;
}

std::shared_ptr<const AudioClip> AudioSystem::DecodeClip(std::string_view name, const std::filesystem::path& file) {
    const DecodedSound sound = SoundFile::Decode(file);
    return std::make_shared<const AudioClip>(std::string(name), sound, device_->CreateBuffer(sound, name));
}

std::shared_ptr<const AudioClip> AudioSystem::StreamClip(std::string_view name, const std::filesystem::path& file) {
    // Opening reads the header and the container's ends only: a file that cannot be read is reported when the
    // scene loads.
    const std::unique_ptr<SoundStream> header = SoundStream::Open(file);
    SoundFile::RequireComplete(file);
    const StreamFormat format{header->Channels(), header->SampleRate(), header->Seconds()};
    SoundStreamOpener open = [file] { return SoundStream::Open(file); };
    return std::make_shared<const AudioClip>(std::string(name), format,
                                             device_->CreateStream(std::move(open), format, name));
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    device_->SetMasterGain(masterVolume_);
}

AudioListener* AudioSystem::ActiveListener() const {
    for (const Ref<AudioListener>& listener : listeners_) {
        if (listener) return listener.Get();
    }
    return nullptr;
}

float AudioSystem::LinearRollOff(float distance, float minDistance, float maxDistance) {
    if (distance <= minDistance) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    return (maxDistance - distance) / (maxDistance - minDistance);
}

VoiceSettings AudioSystem::Mix(const AudioSource& source) const {
    // Without a listener the positional part is silent.
    float positional = 0.0f;
    float pan = 0.0f;
    if (const AudioListener* listener = ActiveListener()) {
        const Transform& ear = listener->GetTransform();
        // Distances are taken in the play plane: the camera stands back from it, and its depth must not mute
        // the sounds right in front of it.
        Vector3 offset = source.GetTransform().Position() - ear.Position();
        offset.z = 0.0f;
        const float distance = offset.Length();
        positional = LinearRollOff(distance, source.minDistance, source.maxDistance);
        // Spread widens the source over the stereo field: 0 is a point, 360 degrees is everywhere at once.
        const float focus = 1.0f - std::clamp(source.spread, 0.0f, 360.0f) / 360.0f;
        if (distance > 0.0f) pan = std::clamp(Vector3::Dot(offset, ear.Right()) / distance, -1.0f, 1.0f) * focus;
    }
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    VoiceSettings settings;
    settings.gain = std::clamp(source.volume, 0.0f, 1.0f) * ((1.0f - blend) + blend * positional);
    settings.pitch = std::max(source.pitch, kMinimumPitch);
    settings.pan = blend * pan;
    settings.loop = source.loop;
    return settings;
}

void AudioSystem::Update() {
    // Audio runs on real time: pausing the game leaves it to the game to stop its sounds.
    device_->Advance(engine_.GetTime().UnscaledDeltaTime());
    std::erase_if(voices_, [this](const SourceVoice& entry) {
        AudioSource* source = entry.source.Get();
        if (source == nullptr) {
            device_->DestroyVoice(entry.voice);
            return true;
        }
        source->Refresh();
        return false;
    });
    std::erase_if(listeners_, [](const Ref<AudioListener>& listener) { return !listener; });
}

AudioVoiceId AudioSystem::AttachVoice(AudioSource& source) {
    const AudioVoiceId voice = device_->CreateVoice();
    voices_.push_back({Ref<AudioSource>(source), voice});
    return voice;
}

void AudioSystem::AddListener(AudioListener& listener) { listeners_.emplace_back(listener); }

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase_if(listeners_, [&listener](const Ref<AudioListener>& entry) { return entry == &listener; });
}

}  // namespace leapling
