#pragma once

#include "diagnostics/logging/log_record.h"

// Where records go: the console or a file.
class LogOutput {
public:
    virtual ~LogOutput() = default;
    virtual void write(const LogRecord &record) = 0;
};
