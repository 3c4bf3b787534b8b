#include "localization/LocalizationManager.h"

#include <algorithm>
#include <array>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "localization/StringTableParser.h"

namespace kelvan {

namespace {

constexpr std::string_view kLatinFont = "BEBASNEUE REGULAR SDF GLOW";
constexpr std::string_view kCyrillicFont = "Bebas_Neue_Cyrillic SDF GLOW";
constexpr std::string_view kCjkFont = "NotoSansCJK-Regular SDF GLOW";

std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

void LocalizationManager::Awake() {
    _currentLanguage.clear();
    engine().DontDestroyOnLoad(gameObject());
    CreateFontInfo();
}

void LocalizationManager::CreateFontInfo() {
    japaneseFontInfo = FontInfo(kCjkFont);
    chineseSimplifiedFontInfo = FontInfo(kCjkFont);
    chineseTraditionalFontInfo = FontInfo(kCjkFont);
    koreanFontInfo = FontInfo(kCjkFont);
    russianFontInfo = FontInfo(kCyrillicFont);
    defaultFontInfo = FontInfo(kLatinFont);
}

void LocalizationManager::SetCurrentLanguage(std::string_view languageCode) {
    if (languageCode == _currentLanguage) return;
    _currentLanguage = languageCode;
    if (!LoadLanguage()) return;
    if (OnLanguageChange.HasListeners()) OnLanguageChange.Raise();
}

bool LocalizationManager::LoadLanguage() {
    textLookup.clear();
    const std::string name = TableResourceName();
    const auto text = engine().resources().LoadText(name);
    if (!text) {
        engine::Debug::LogError("The string table " + name +
                                " could not be loaded: every text shows its key until another "
                                "language loads.");
        return false;
    }

    ParsedStringTable table = ParseStringTable(*text, delimiter);
    for (StringTableRecord& record : table.records)
        textLookup.emplace(std::move(record.key), std::move(record.text));
    if (table.repeatedKey) {
        engine::Debug::LogError("The string table " + name + " repeats the key \"" +
                                *table.repeatedKey +
                                "\": only the records before it are loaded. Keys must be unique.");
        return false;
    }

    isUsingDefaultFont = IsLanguageDefaultFont();
    SetCurrentFont();
    VoiceOverReloadRequested.Raise();
    return true;
}

std::string LocalizationManager::TableResourceName() const {
    const std::string name = localizationPath + "strings_" + _currentLanguage;
    // Packed resources on the phone match names whatever their letter case, and a stored code
    // such as "French" must still find its table here.
    const auto& resources = engine().resources();
    if (!resources.Exists(name, engine::ResourceKind::Text)) {
        const std::string lower = localizationPath + "strings_" + AsciiLower(_currentLanguage);
        if (lower != name && resources.Exists(lower, engine::ResourceKind::Text)) return lower;
    }
    return name;
}

bool LocalizationManager::IsLanguageDefaultFont() const {
    static constexpr std::array<std::string_view, 5> kNonLatin{
        "russian", "chinese_simplified", "chinese_traditional", "korean", "japanese"};
    return std::find(kNonLatin.begin(), kNonLatin.end(), _currentLanguage) == kNonLatin.end();
}

void LocalizationManager::SetCurrentFont() {
    if (_currentLanguage == "russian")
        currentFontInfo = russianFontInfo;
    else if (_currentLanguage == "korean")
        currentFontInfo = koreanFontInfo;
    else if (_currentLanguage == "japanese")
        currentFontInfo = japaneseFontInfo;
    else if (_currentLanguage == "chinese_simplified")
        currentFontInfo = chineseSimplifiedFontInfo;
    else if (_currentLanguage == "chinese_traditional")
        currentFontInfo = chineseTraditionalFontInfo;
    else
        currentFontInfo = defaultFontInfo;
}

std::string LocalizationManager::GetLocalizedText(std::string_view key) const {
    const auto found = textLookup.find(key);
    return found != textLookup.end() ? found->second : std::string(key);
}

bool LocalizationManager::TextLookupHasKey(std::string_view key) const {
    return textLookup.find(key) != textLookup.end();
}

std::string LocalizationManager::GetCurrentRichTextFont() const {
    const std::string& font = currentFontInfo.GetRichTextFont();
    if (font.empty()) {
        engine::Debug::LogError(
            "The rich-text font was asked for before any language was set: set the current "
            "language first.");
        return font;
    }
    // Looked up on every call, so that a missing font asset is reported.
    (void)engine().resources().Check(font, engine::ResourceKind::Font);
    return font;
}

std::string LocalizationManager::GetCurrentPlainTextFont() const {
    (void)engine().resources().Check(PLAIN_TEXT_FONT, engine::ResourceKind::Font);
    return std::string(PLAIN_TEXT_FONT);
}

}  // namespace kelvan
