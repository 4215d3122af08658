#pragma once

#include "diagnostics/logging/log_output.h"

#include <cstdio>

// Writes records to a console stream, each wrapped in a colour chosen by its
// level when the stream is a terminal that understands colour escapes.
class ConsoleLogOutput : public LogOutput {
public:
    explicit ConsoleLogOutput(FILE *stream = stdout);

    void write(const LogRecord &record) override;

    static bool streamSupportsColour(FILE *stream);

private:
    FILE *m_stream;
    bool m_colour;
};
