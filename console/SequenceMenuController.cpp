/*
 * Shows the sequence ids from 0 up to HLS_COUNT in pages, plays the one whose row is clicked and
 * measures how long it ran. A click stores the id and the engine time, then sends the play
 * command; the end event that comes back over the link is matched against the stored id, and the
 * elapsed time is reported beside the table's. The subscription to that event lasts from OnEnable
 * to OnDisable. playing_ joins the click, stop and end handlers, and is empty when no end is
 * awaited.
 */
#include "console/SequenceMenuController.h"

#include <cstdio>

#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "protocol/HLS.h"
#include "protocol/SequenceTimes.h"

namespace kelvan {

namespace {

std::string Seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", value);
    return text;
}

std::string Name(std::uint8_t id) {
    const auto name = HLSName(id);
    return name ? std::string(*name) : "#" + std::to_string(id);
}

}  // namespace

// Rounds up so that a partly filled last page still counts: 41 ids at 10 rows would give (41 + 9)
// / 10 = 5.
int SequenceMenuController::PageCount() const {
    return static_cast<int>((HLS_COUNT + ROWS_PER_PAGE - 1) / ROWS_PER_PAGE);
}

std::optional<std::uint8_t> SequenceMenuController::SequenceAt(int row) const {
    const int index = page * ROWS_PER_PAGE + row;
    // The last page can have fewer ids than rows, so the index is checked as well as the row. Row
    // 3 of page 2 is id 23, if that is below the count.
    if (row < 0 || row >= ROWS_PER_PAGE || index >= static_cast<int>(HLS_COUNT))
        return std::nullopt;
    return static_cast<std::uint8_t>(index);
}

std::string SequenceMenuController::RowText(std::uint8_t id) {
    return std::to_string(id) + "  " + Name(id) + "   " +
           Seconds(SequenceTimes::GetTotalDuration(id)) + " / audio " +
           Seconds(SequenceTimes::GetAudioDuration(id));
}

void SequenceMenuController::OnEnable() {
    sequenceEnded_.Subscribe(
        ExistingLink(engine()),
        [this](BLECodes::SequenceType type, std::uint16_t id) { OnSequenceEnded(type, id); });
}

void SequenceMenuController::OnDisable() {
    sequenceEnded_.Reset();
}

void SequenceMenuController::Start() {
    ShowPage();
    Report({});
}

void SequenceMenuController::ShowPage() {
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        engine::Text* text = rows[row].get();
        if (!text) continue;
        const auto id = SequenceAt(row);
        text->text = id ? RowText(*id) : std::string();
    }
    if (engine::Text* text = pageText.get())
        text->text = std::to_string(page + 1) + " / " + std::to_string(PageCount());
}

void SequenceMenuController::Report(const std::string& text) {
    if (engine::Text* label = report.get()) label->text = text;
}

void SequenceMenuController::OnSequenceRowClicked(int row) {
    const auto id = SequenceAt(row);
    BLEManager* link = ExistingLink(engine());
    if (!id || !link) return;
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    // Stored before the command goes out, so an end event finds both the id and its start time. A
    // click during another sequence replaces its id here, and the end of a different id is then
    // ignored.
    playing_ = *id;
    startedAt_ = engine().time().timeAsDouble;
    link->PlaySequence(static_cast<std::uint8_t>(BLECodes::SequenceType::HIGH_LEVEL), *id);
    Report("Playing " + Name(*id) + "...");
}

void SequenceMenuController::OnPreviousPageButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    // Adding the page count first keeps the sum from going negative: from page 0 of 5, (0 + 5 - 1)
    // % 5 wraps to 4.
    page = (page + PageCount() - 1) % PageCount();
    ShowPage();
}

void SequenceMenuController::OnNextPageButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    page = (page + 1) % PageCount();
    ShowPage();
}

void SequenceMenuController::OnStopButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (BLEManager* link = ExistingLink(engine())) link->StopSequenceAll();
    if (playing_) Report("Stopped " + Name(*playing_));
    // With the id forgotten, a late end event for the stopped sequence cannot overwrite the
    // report.
    playing_.reset();
}

void SequenceMenuController::OnSequenceEnded(BLECodes::SequenceType type, std::uint16_t id) {
    if (type != BLECodes::SequenceType::HIGH_LEVEL || !playing_ || id != *playing_) return;
    const double measured = engine().time().timeAsDouble - startedAt_;
    const std::string line = Name(*playing_) + " ended after " + Seconds(measured) + " (table " +
                             Seconds(SequenceTimes::GetTotalDuration(*playing_)) + ")";
    Report(line);
    if (BLEManager* link = ExistingLink(engine())) link->LogOutString("Sequence: " + line);
    playing_.reset();
}

}  // namespace kelvan
