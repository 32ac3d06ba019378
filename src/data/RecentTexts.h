#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

// The last few texts of a column, as read and as made: a column of few different texts (products,
// bottle types, days) makes each of them once and shares it. A column whose texts seldom come again
// (names, addresses) stops looking after a trial and makes each text as it comes.
class RecentTexts {
public:
    // The text whose bytes are `bytes`: one of the last made, or what `make` makes of them (nothing where
    // it can make none). `make` is called after the bytes are kept, so it may move them.
    template <typename Make>
    std::optional<QString> text(std::string_view bytes, Make make)
    {
        if (m_looked >= kTrial && 2 * m_found < m_looked)
            return make();
        ++m_looked;
        for (std::size_t i = 0; i < m_kept; ++i)
            if (m_bytes[i] == bytes) {
                ++m_found;
                return m_texts[i];
            }
        const std::size_t at = m_next;
        m_next = (m_next + 1) % kKept;
        m_kept = std::max(m_kept, at + 1);
        m_bytes[at] = bytes;
        std::optional<QString> made = make();
        if (!made) {
            m_bytes[at].clear(); // an empty key stands for the empty text, which it is kept as
            m_texts[at] = QStringLiteral("");
            return std::nullopt;
        }
        m_texts[at] = *made;
        return made;
    }

private:
    static constexpr std::size_t kKept = 8;
    static constexpr int kTrial = 256;
    std::array<std::string, kKept> m_bytes;
    std::array<QString, kKept> m_texts;
    std::size_t m_kept = 0;
    std::size_t m_next = 0; // the oldest, replaced next
    int m_looked = 0;
    int m_found = 0;
};
