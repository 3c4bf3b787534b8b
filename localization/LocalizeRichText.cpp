#include "localization/LocalizeRichText.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "localization/BulletMarkup.h"
#include "localization/LocalizationManager.h"

namespace kelvan {

namespace {

constexpr std::string_view kSettingsScene = "SettingsScene";
constexpr std::string_view kCjkFontMark = "NotoSans";

BulletStyle BulletStyleOf(const engine::Engine& engine) {
    const engine::Scene* active = engine.GetActiveScene();
    return active && active->name() == kSettingsScene ? BulletStyle::IndentedSprite
                                                      : BulletStyle::Sprite;
}

}  // namespace

void LocalizeRichText::Awake() {
    richText = GetComponent<RichTextLabel>();
    if (!richText)
        engine::Debug::LogError("LocalizeRichText on \"" + gameObject().name() +
                                "\" finds no RichTextLabel on its object: add the label to the "
                                "object before this component.");
}

void LocalizeRichText::Start() {
    if (!richText) return;
    LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager) return;

    stringID = richText->text;
    if (!manager->isUsingDefaultFont && !keepFont) {
        richText->font = manager->GetCurrentRichTextFont();
        if (auto material = GlowMaterialOf(manager->GetCurrentFontInfo(), materialColor))
            ApplyMaterial(*material);
    }
    localizedText = RewriteBullets(manager->GetLocalizedText(stringID), BulletStyleOf(engine()));
    richText->text = localizedText;

    // The CJK glyphs are wider than the Latin ones the layout was made for.
    if (richText->font.find(kCjkFontMark) != std::string::npos) {
        richText->characterSpacing = 0.0f;
        richText->fontSizeMax -= 2.0f;
    }
}

void LocalizeRichText::UpdateText() {
    if (stringID.empty() || !richText) return;
    LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager) return;
    engine::Debug::Log("stringID : " + stringID);
    // The label is drawn from its text every frame, so nothing else needs rebuilding.
    richText->text = manager->GetLocalizedText(stringID);
}

void LocalizeRichText::ApplyMaterial(const std::string& materialPath) {
    (void)engine().resources().Check(materialPath, engine::ResourceKind::Any);
    richText->fontMaterial = materialPath;
}

}  // namespace kelvan
