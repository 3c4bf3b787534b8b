#include "localization/LocalizePlainText.h"

#include <typeinfo>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeName.h"
#include "localization/LocalizationManager.h"

namespace kelvan {

void LocalizePlainText::Awake() {
    text = GetComponent<engine::Text>();
    const engine::Scene* active = engine().GetActiveScene();
    // Plain labels cannot draw the glowing fonts, so each one is worth finding in the log.
    engine::Debug::Log("ERROR: " + engine::UnqualifiedTypeName(typeid(*this)) + " scene " +
                       (active ? active->name() : std::string()) +
                       " trying to localize text to an OTF font: " +
                       (text ? gameObject().name() + " (Text)" : std::string("null")));
    if (!text) return;
    LocalizationManager* manager = LocalizationManager::Instance();
    if (manager && !manager->isUsingDefaultFont) text->font = manager->GetCurrentPlainTextFont();
}

void LocalizePlainText::Start() {
    if (!text) return;
    LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager) return;
    stringID = text->text;
    localizedText = manager->GetLocalizedText(stringID);
    text->text = localizedText;
}

}  // namespace kelvan
