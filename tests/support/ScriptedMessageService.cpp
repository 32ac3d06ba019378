/*
 * Stands in for message boxes in tests. Every box and prompt is recorded in order, and answers are
 * taken from queues filled beforehand. A box whose detail repeats its text, or a question with no
 * scripted answer, adds a test failure without ending the test.
 */
#include "ScriptedMessageService.h"

#include <gtest/gtest.h>

// A detail line that repeats the box's text, or a text that repeats its detail line: a sentence of a
// few words or more, its closing marks aside.
bool ScriptedMessageService::saysItTwice(const QString& text, const QString& detail)
{
    const auto sentence = [](QString said) {
        // Strips trailing marks and spaces, so "The order is closed." is compared as "The order is
        // closed" and is found in the detail "the order is closed: day 3".
        said = said.trimmed();
        while (!said.isEmpty() && (said.back().isPunct() || said.back().isSpace()))
            said.chop(1);
        return said;
    };
    const QString shorter = sentence(text.size() <= detail.size() ? text : detail);
    const QString longer = text.size() <= detail.size() ? detail : text;
    // An empty detail never counts, and the shorter text must hold two spaces, that is, three
    // words or more.
    return !detail.isEmpty() && shorter.count(u' ') >= 2 && longer.contains(shorter, Qt::CaseInsensitive);
}

int ScriptedMessageService::msgBox(const QString& text, int flags, const QString& title)
{
    return msgBox(text, flags, title, QString());
}

int ScriptedMessageService::msgBox(const QString& text, int flags, const QString& title, const QString& detail)
{
    m_shown.push_back({text, flags, title, detail});
    if (saysItTwice(text, detail))
        ADD_FAILURE() << "the box says its sentence twice: \"" << text.toStdString() << "\" and \""
                      << detail.toStdString() << "\"";
    // The low three bits of flags choose the buttons, and any choice but OkOnly asks a question.
    const bool asks = (flags & 7) != OkOnly;
    if (m_answers.isEmpty()) {
        if (asks)
            ADD_FAILURE() << "unexpected question: \"" << text.toStdString() << "\" (" << title.toStdString() << ")";
        // An unscripted question is answered No, and a plain notice gets Ok.
        return asks ? No : Ok;
    }
    return m_answers.dequeue();
}

std::optional<QString> ScriptedMessageService::inputBox(const QString& prompt, const QString& title,
                                                        const QString&)
{
    // Flags of -1 mark a record as an input prompt.
    m_shown.push_back({prompt, -1, title});
    if (m_inputs.isEmpty()) {
        ADD_FAILURE() << "unexpected input prompt: \"" << prompt.toStdString() << "\"";
        // An unscripted prompt is treated as cancelled.
        return std::nullopt;
    }
    return m_inputs.dequeue();
}
