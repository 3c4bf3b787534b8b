#include "audio/AudioResources.h"

#include <array>

#include "audio/AudioClipTable.h"

namespace kelvan {

namespace {

struct VoiceRecording {
    std::string_view languageCode;
    std::string_view folder;
    std::string_view filePrefix;
};

constexpr std::array<VoiceRecording, 4> kRecordings{{
    {"french", "Audio/VO/French/", "FRP_71_DST_MOONRISE_"},
    {"german", "Audio/VO/German/", "GER_71_DST_MOONRISE_"},
    {"italian", "Audio/VO/Italian/", "ITA_71_DST_MOONRISE_"},
    {"spanish", "Audio/VO/Spanish/", "SPC_71_DST_MOONRISE_"},
}};

constexpr std::string_view kValuePrefix = "Ch3_Final_DxVox_BX_";

const VoiceRecording* RecordingFor(std::string_view languageCode) {
    for (const auto& recording : kRecordings)
        if (recording.languageCode == languageCode) return &recording;
    return nullptr;
}

}  // namespace

std::string AudioResource(AUDIO clip, std::string_view languageCode) {
    if (!IsValid(clip)) return {};
    const AudioClipEntry& entry = AudioClipTable()[static_cast<int>(clip)];
    const VoiceRecording* recording = IsVoiceLine(clip) ? RecordingFor(languageCode) : nullptr;
    if (!recording) return std::string(entry.resource);

    std::string_view suffix = entry.name;
    if (suffix.starts_with(kValuePrefix)) suffix.remove_prefix(kValuePrefix.size());
    const bool withoutInfix = entry.frenchWithoutInfix && recording->languageCode == "french";
    std::string resource(recording->folder);
    resource += recording->filePrefix;
    resource += entry.voNumber;
    resource += '_';
    if (!withoutInfix) resource += entry.voInfix;
    resource += "BX_";
    resource += suffix;
    return resource;
}

}  // namespace kelvan
