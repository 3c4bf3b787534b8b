#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// Why something could not be done, in words for a log line or a person.
class Error {
  public:
    explicit Error(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// A value, or the error that kept it from being made: the one way a failure is reported.
// Pass a failure up with KELVAN_TRY. Asking a failed result for its value, or a good one for
// its error, throws (std::bad_variant_access, std::bad_optional_access).
template <typename T = void>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const Error& error() const { return std::get<1>(state_); }

  private:
    std::variant<T, Error> state_;
};

// Done, or why not.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }

    void value() const {}
    const Error& error() const { return error_.value(); }

  private:
    std::optional<Error> error_;
};

}  // namespace engine

// Evaluates a Result: a failure returns its error from the calling function (which returns a
// Result too); a success gives its value. Uses a statement expression (g++ and clang).
#define KELVAN_TRY(expression)                                                   \
    ({                                                                           \
        auto kelvanTryResult_ = (expression);                                    \
        if (!kelvanTryResult_) return ::engine::Error(kelvanTryResult_.error()); \
        std::move(kelvanTryResult_).value();                                     \
    })
