#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/PointerHandlers.h"

namespace testsupport {

// Writes every pointer event its object handles into a journal: "down", "up", "click",
// "begin", "drag", "end".
class PointerJournal : public engine::Component,
                       public engine::PointerDownHandler,
                       public engine::PointerUpHandler,
                       public engine::PointerClickHandler,
                       public engine::DragHandler {
  public:
    explicit PointerJournal(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPointerDown(const engine::PointerEventData&) override { journal_.push_back("down"); }
    void OnPointerUp(const engine::PointerEventData&) override { journal_.push_back("up"); }
    void OnPointerClick(const engine::PointerEventData&) override { journal_.push_back("click"); }
    void OnBeginDrag(const engine::PointerEventData&) override { journal_.push_back("begin"); }
    void OnDrag(const engine::PointerEventData&) override { journal_.push_back("drag"); }
    void OnEndDrag(const engine::PointerEventData&) override { journal_.push_back("end"); }

  private:
    std::vector<std::string>& journal_;
};

}  // namespace testsupport
