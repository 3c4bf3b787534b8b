#include "backends/sdl/RichTextLayout.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/Utf8.h"

namespace backends {

namespace {

constexpr float kSuperscriptScale = 0.6f;
constexpr float kSuperscriptRaise = 0.4f;
constexpr float kBulletAdvance = 0.8f;
constexpr float kBulletHeight = 0.7f;

// Scripts written without spaces: a line may break between any two of their characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// The UTF-8 characters of a string, each as its own string; broken bytes stay single.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    utf8::ForEachCharacter(s, [&](char32_t, std::string_view bytes) { out.emplace_back(bytes); });
    return out;
}

enum class ItemKind { Word, Space, Break, Bullet };

struct Item {
    ItemKind kind = ItemKind::Word;
    std::string text;
    const engine::RichTextRun* run = nullptr;
    int pixelSize = 0;
    bool bold = false;
    int width = 0;
    bool glued = false;  // continues the previous word: no line break before it
};

SDL_Color ColorOf(const engine::RichTextRun& run, SDL_Color base) {
    if (!run.hasColor) return base;
    const auto channel = [&](int shift) { return static_cast<Uint8>((run.color >> shift) & 0xFF); };
    return {channel(24), channel(16), channel(8), static_cast<Uint8>(channel(0) * base.a / 255)};
}

class Layouter {
  public:
    Layouter(const TextLayoutOptions& options, const FontFor& fontFor)
        : o_(options), fontFor_(fontFor) {}

    TextLayout Run(const engine::RichText& text) {
        TTF_Font* main = fontFor_(o_.pixelSize, o_.boldAll);
        if (!main) return {};
        ascent_ = TTF_FontAscent(main);
        lineSkip_ = std::max(1, TTF_FontLineSkip(main));
        lineHeight_ = std::max(1, TTF_FontHeight(main));
        for (const auto& run : text.runs)
            AddItems(run);
        Place();
        Finish();
        return std::move(out_);
    }

  private:
    int Measure(const std::string& s, int pixelSize, bool bold) {
        TTF_Font* font = fontFor_(pixelSize, bold);
        int w = 0, h = 0;
        if (!font || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
        const std::size_t count = Characters(s).size();
        return std::max(0,
                        w + static_cast<int>(std::lround(o_.spacing * static_cast<float>(count))));
    }

    void Push(ItemKind kind, std::string text, const engine::RichTextRun& run, int pixelSize,
              bool bold, bool glued) {
        Item item{kind, std::move(text), &run, pixelSize, bold, 0, glued};
        if (kind == ItemKind::Word || kind == ItemKind::Space)
            item.width = Measure(item.text, pixelSize, bold);
        else if (kind == ItemKind::Bullet)
            item.width =
                static_cast<int>(std::lround(kBulletAdvance * static_cast<float>(o_.pixelSize)));
        items_.push_back(std::move(item));
    }

    void AddItems(const engine::RichTextRun& run) {
        const int px =
            run.superscript
                ? std::max(1, static_cast<int>(std::lround(o_.pixelSize * kSuperscriptScale)))
                : o_.pixelSize;
        const bool bold = run.bold || o_.boldAll;
        if (run.bullet) {
            Push(ItemKind::Bullet, "", run, px, bold, false);
            return;
        }
        std::string word;
        bool wordGlued = !items_.empty() && items_.back().kind == ItemKind::Word &&
                         !EndsBreakable(items_.back().text);
        const auto flush = [&] {
            if (word.empty()) return;
            Push(ItemKind::Word, std::move(word), run, px, bold, wordGlued);
            word.clear();
        };
        for (std::size_t i = 0; i < run.text.size();) {
            const std::size_t n = std::min(
                utf8::SequenceLength(static_cast<unsigned char>(run.text[i])), run.text.size() - i);
            const char32_t c = utf8::DecodeAt(run.text, i, n);
            const std::string ch = run.text.substr(i, n);
            i += n;
            if (c == '\r') continue;
            if (c == '\n' || c == ' ' || c == '\t') {
                flush();
                Push(c == '\n' ? ItemKind::Break : ItemKind::Space, c == '\n' ? "" : " ", run, px,
                     bold, false);
                wordGlued = false;
            } else if (BreaksAnywhere(c)) {
                flush();
                Push(ItemKind::Word, ch, run, px, bold, false);
                wordGlued = false;
            } else {
                if (word.empty() && !wordGlued && !items_.empty() &&
                    items_.back().kind == ItemKind::Word && !EndsBreakable(items_.back().text))
                    wordGlued = true;
                word += ch;
            }
        }
        flush();
    }

    static bool EndsBreakable(const std::string& s) {
        if (s.empty()) return true;
        std::size_t at = s.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
            --at;
        return BreaksAnywhere(utf8::DecodeAt(s, at, s.size() - at));
    }

    int IndentOf(const engine::RichTextRun& run) const {
        const float px =
            run.indentPercent ? o_.boxWidth * run.indent / 100.0f : run.indent * o_.unitsToPixels;
        return static_cast<int>(std::lround(px));
    }

    void NewLine() {
        lines_.push_back({});
        x_ = indent_;
    }

    void PlacePiece(const Item& item, std::string text, int width) {
        LaidPiece piece;
        piece.text = std::move(text);
        piece.x = x_;
        piece.w = width;
        piece.pixelSize = item.pixelSize;
        piece.bold = item.bold;
        piece.bullet = item.kind == ItemKind::Bullet;
        piece.color = ColorOf(*item.run, o_.color);
        piece.link = item.run->link;
        TTF_Font* font = fontFor_(item.pixelSize, item.bold);
        const int pieceAscent = font ? TTF_FontAscent(font) : ascent_;
        piece.h = font ? TTF_FontHeight(font) : lineHeight_;
        piece.y = ascent_ - pieceAscent;
        if (item.run->superscript)
            piece.y -= static_cast<int>(std::lround(ascent_ * kSuperscriptRaise));
        if (piece.bullet) {
            piece.h = static_cast<int>(std::lround(kBulletHeight * ascent_));
            piece.y = ascent_ - piece.h;
        }
        lines_.back().push_back(out_.pieces.size());
        out_.pieces.push_back(std::move(piece));
        x_ += width;
    }

    // Character by character: for spacing between them, and for a word wider than the box,
    // which then breaks where it reaches the box's edge.
    void PlaceCharacters(const Item& item, bool breakWithin) {
        for (std::string& ch : Characters(item.text)) {
            const int w = Measure(ch, item.pixelSize, item.bold);
            if (breakWithin && x_ + w > o_.boxWidth && x_ > indent_) NewLine();
            PlacePiece(item, std::move(ch), w);
        }
    }

    void Place() {
        NewLine();
        bool lineHasContent = false;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const Item& item = items_[i];
            const int indent = IndentOf(*item.run);
            if (indent != indent_) {
                indent_ = indent;
                x_ = std::max(x_, indent_);
            }
            if (item.kind == ItemKind::Break) {
                NewLine();
                lineHasContent = false;
                continue;
            }
            if (item.kind == ItemKind::Space) {
                if (lineHasContent) x_ += item.width;
                continue;
            }
            if (!item.glued) {
                int group = item.width;
                for (std::size_t j = i + 1; j < items_.size() && items_[j].glued; ++j)
                    group += items_[j].width;
                if (lineHasContent && x_ + group > o_.boxWidth) NewLine();
            }
            const bool tooWide = x_ + item.width > o_.boxWidth;
            if (item.kind == ItemKind::Word && (tooWide || o_.spacing != 0))
                PlaceCharacters(item, tooWide);
            else
                PlacePiece(item, item.text, item.width);
            lineHasContent = true;
        }
    }

    void Finish() {
        const int count = static_cast<int>(lines_.size());
        out_.lines = count;
        const int total = (count - 1) * lineSkip_ + lineHeight_;
        const int top = o_.row == 0   ? 0
                        : o_.row == 1 ? (o_.boxHeight - total) / 2
                                      : o_.boxHeight - total;
        out_.fits = total <= o_.boxHeight + 1;
        for (int l = 0; l < count; ++l) {
            const auto& line = lines_[static_cast<std::size_t>(l)];
            int right = 0;
            for (std::size_t index : line)
                right = std::max(right, out_.pieces[index].x + out_.pieces[index].w);
            const int shift = o_.column == 0   ? 0
                              : o_.column == 1 ? (o_.boxWidth - right) / 2
                                               : o_.boxWidth - right;
            if (right > o_.boxWidth + 1) out_.fits = false;
            const std::size_t lineLinks = out_.links.size();
            for (std::size_t index : line) {
                LaidPiece& piece = out_.pieces[index];
                piece.x += shift;
                piece.y += top + l * lineSkip_;
                if (piece.link >= 0) AddToLink(piece, lineLinks);
            }
        }
    }

    // Pieces of one link on one line share a box, which spans the spaces between them.
    void AddToLink(const LaidPiece& piece, std::size_t firstOfLine) {
        const SDL_Rect box{piece.x, piece.y, piece.w, piece.h};
        for (std::size_t i = firstOfLine; i < out_.links.size(); ++i) {
            LaidLink& link = out_.links[i];
            if (link.link != piece.link) continue;
            SDL_UnionRect(&link.box, &box, &link.box);
            return;
        }
        out_.links.push_back({piece.link, box});
    }

    const TextLayoutOptions& o_;
    const FontFor& fontFor_;
    std::vector<Item> items_;
    std::vector<std::vector<std::size_t>> lines_;
    TextLayout out_;
    int ascent_ = 0, lineSkip_ = 1, lineHeight_ = 1;
    int x_ = 0, indent_ = 0;
};

}  // namespace

TextLayout LayOutRichText(const engine::RichText& text, const TextLayoutOptions& options,
                          const FontFor& fontFor) {
    return Layouter(options, fontFor).Run(text);
}

}  // namespace backends
