#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dictionary {

// A dictionary's entries in file order, held once: one UTF-16 text, and where each entry ends
// in it. A million entries cost their characters and one offset each, not a string apiece.
class Entries {
  public:
    Entries() = default;
    Entries(std::initializer_list<std::u16string_view> entries);
    Entries(Entries&&) noexcept = default;
    Entries& operator=(Entries&&) noexcept = default;

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::u16string_view operator[](std::size_t i) const {
        std::size_t from = i == 0 ? 0 : ends_[i - 1];
        return {text_.get() + from, ends_[i] - from};
    }

    void Append(std::u16string_view entry);
    void Append(Entries&& more);

    // For a reader that writes straight into the text: room for at least n more units after
    // the last entry; EndEntry(at) closes an entry whose text ends at `at` in that room.
    char16_t* Room(std::size_t n);
    void EndEntry(const char16_t* at);
    // Gives back the room no entry took.
    void Trim();

    bool operator==(const Entries& other) const;

  private:
    struct Free {
        void operator()(char16_t* p) const { std::free(p); }
    };
    // malloc'd, so that a large text that is trimmed shrinks where it lies instead of moving.
    std::unique_ptr<char16_t[], Free> text_;
    std::size_t used_ = 0, capacity_ = 0;
    std::vector<std::size_t> ends_;
};

} // namespace dictionary
