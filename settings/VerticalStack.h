#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace kelvan {

// Stacks the active children of its object from the top down in creation order, each at its
// own height with `spacing` between them, and makes the object as tall as the stack, so a
// scroll area holding it scrolls exactly over its rows.
class VerticalStack : public engine::Component {
  public:
    float spacing = 0.0f;
    float padding = 0.0f;  // above the first row and below the last

    // Lays the children out now (it also happens every frame).
    void Layout();
    // Where the child's top lies below the top of the stack, once laid out.
    static float TopOf(const engine::GameObject& child);

  protected:
    void LateUpdate() override { Layout(); }
};

// Keeps its label's rectangle (and its object's, when they differ) as tall as the label's text
// needs at its width, so a stack lays the label out at its real height: a guess from the text
// until the label has been drawn, then the drawn text's height with a margin.
class FitHeightToText : public engine::Component {
  public:
    float minHeight = 0.0f;

  protected:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

  private:
    void Fit();
    std::string fitted_;
    float drawnFitted_ = 0.0f;
    bool once_ = false;
};

// A generous guess of how tall a wrapped label is: the lines its text needs at that font size
// and width, markup left out. The label shrinks its font should the guess fall short.
float EstimateTextHeight(std::string_view text, float fontSize, float width);

}  // namespace kelvan
