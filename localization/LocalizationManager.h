#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/Event.h"
#include "engine/SceneSingleton.h"
#include "localization/FontInfo.h"

namespace kelvan {

// Holds the current language: its string table, its font set, and the key lookups of the app.
class LocalizationManager : public engine::SceneSingleton<LocalizationManager> {
  public:
    using OnLanguageChangeEvent = std::function<void()>;

    // The plain-label font, whatever the language.
    static constexpr std::string_view PLAIN_TEXT_FONT = "Fonts & Materials/ARIAL SDF";

    bool isUsingDefaultFont = true;
    FontInfo currentFontInfo;  // unset until the first language loads
    FontInfo defaultFontInfo;
    FontInfo japaneseFontInfo;
    FontInfo chineseSimplifiedFontInfo;
    FontInfo chineseTraditionalFontInfo;
    FontInfo koreanFontInfo;
    FontInfo russianFontInfo;
    // Raised after a new language has loaded, only while someone listens.
    engine::Event<> OnLanguageChange;
    char delimiter = '|';
    std::string localizationPath = "Localization/";

    // Raised after every table load that switched the font set, so that the audio manager
    // (a layer above this one) reloads its voice-over clips; it reads currentLanguage().
    engine::Event<> VoiceOverReloadRequested;

    // Empty until the first language is set.
    const std::string& currentLanguage() const { return _currentLanguage; }
    // Switches to the language unless it is already current: loads its table and font set.
    void SetCurrentLanguage(std::string_view languageCode);

    // The text of the key in the current table, or the key itself when the table lacks it.
    std::string GetLocalizedText(std::string_view key) const;
    bool TextLookupHasKey(std::string_view key) const;

    bool GetIsUsingDefaultFont() const { return isUsingDefaultFont; }
    const FontInfo& GetCurrentFontInfo() const { return currentFontInfo; }
    void SetCurrentFontInfo(FontInfo fontInfo) { currentFontInfo = std::move(fontInfo); }
    // The font asset of the current font set, by resource name; empty before any language.
    std::string GetCurrentRichTextFont() const;
    std::string GetCurrentPlainTextFont() const;

  protected:
    void Awake() override;

  private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };

    // False when the table is missing or broken, which leaves the font set as it was.
    bool LoadLanguage();
    std::string TableResourceName() const;
    bool IsLanguageDefaultFont() const;
    void SetCurrentFont();
    void CreateFontInfo();

    std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> textLookup;
    std::string _currentLanguage;
};

}  // namespace kelvan
