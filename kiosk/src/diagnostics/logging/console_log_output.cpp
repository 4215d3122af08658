/*
 * Prints formatted records to a C stream. Whether to colour them is decided once, in the
 * constructor, and write follows that for the object's life.
 */
#include "diagnostics/logging/console_log_output.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

const char *colourFor(LogLevel level)
{
    switch (level) {
    case LogLevel::Severe: return "\033[31m";  // red
    case LogLevel::Warning: return "\033[33m"; // yellow
    case LogLevel::Info: return "\033[32m";    // green
    case LogLevel::Fine: return "\033[36m";    // cyan
    case LogLevel::Finest:
    case LogLevel::All: return "\033[90m";     // grey
    }
    // Reached only by a value outside the enumerators; the line then gets no colour.
    return "";
}

constexpr const char *resetColour = "\033[0m";

} // namespace

ConsoleLogOutput::ConsoleLogOutput(FILE *stream)
    : m_stream(stream)
    , m_colour(streamSupportsColour(stream))
{
}

void ConsoleLogOutput::write(const LogRecord &record)
{
    const QByteArray line = formatLogRecord(record).toUtf8();
    if (m_colour) {
        std::fprintf(m_stream, "%s%s%s\n", colourFor(record.level), line.constData(), resetColour);
    } else {
        std::fprintf(m_stream, "%s\n", line.constData());
    }
    // A redirected stdout is usually block-buffered, so without the flush the last lines before a
    // crash could be lost.
    std::fflush(m_stream);
}

bool ConsoleLogOutput::streamSupportsColour(FILE *stream)
{
    const char *terminal = std::getenv("TERM");
    // A file or pipe fails isatty and stays free of escapes. The null test must precede strcmp.
    return isatty(fileno(stream)) && terminal && std::strcmp(terminal, "dumb") != 0;
}
