/*
 * Builds a list of texts in one growing buffer. A writer asks Room for space, fills it and hands
 * EndEntry the end it reached; each recorded end is also where the next entry starts. A later Room
 * may move the buffer, so earlier pointers and views into it go stale.
 */
#include "dictionary/entries.h"

#include <algorithm>
#include <new>

namespace dictionary {

Entries::Entries(std::initializer_list<std::u16string_view> entries) {
    for (std::u16string_view e : entries)
        Append(e);
}

char16_t* Entries::Room(std::size_t n) {
    if (capacity_ - used_ < n || !text_) {
        // Growing by at least half keeps repeated appends cheap: with 90 of 100 units used, room
        // for 20 asks for 150, not 110.
        std::size_t want = std::max(used_ + n, capacity_ + capacity_ / 2);
        // Never a null text, so that an empty entry still has a place to point at.
        want = std::max<std::size_t>(want, 1);
        void* p = std::realloc(text_.get(), want * sizeof(char16_t));
        if (!p)
            throw std::bad_alloc();
        // realloc has already disposed of the old block, so reset must not free it again.
        static_cast<void>(text_.release());
        text_.reset(static_cast<char16_t*>(p));
        capacity_ = want;
    }
    return text_.get() + used_;
}

void Entries::EndEntry(const char16_t* at) {
    used_ = static_cast<std::size_t>(at - text_.get());
    ends_.push_back(used_);
}

void Entries::Trim() {
    ends_.shrink_to_fit();
    if (used_ == capacity_ || used_ == 0)
        return;
    if (void* p = std::realloc(text_.get(), used_ * sizeof(char16_t))) {
        static_cast<void>(text_.release());
        text_.reset(static_cast<char16_t*>(p));
        capacity_ = used_;
    }
}

void Entries::Append(std::u16string_view entry) {
    char16_t* at = Room(entry.size());
    EndEntry(std::copy(entry.begin(), entry.end(), at));
}

void Entries::Append(Entries&& more) {
    if (empty()) {
        *this = std::move(more);
        return;
    }
    for (std::size_t i = 0; i < more.size(); ++i)
        Append(more[i]);
    more = Entries();
}

bool Entries::operator==(const Entries& other) const {
    if (size() != other.size())
        return false;
    // Entry by entry, so that boundaries count: "ab", "c" differs from "a", "bc".
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i] != other[i])
            return false;
    return true;
}

} // namespace dictionary
