#pragma once

#include <string>

// The "FileDescription" of a file's version resource, in the first language
// the resource lists, with surrounding blanks removed. Returns the system's
// code: ERROR_RESOURCE_DATA_NOT_FOUND or ERROR_RESOURCE_TYPE_NOT_FOUND when
// the file has no version resource, ERROR_NOT_FOUND when it has no
// description. description is empty on failure.
unsigned long readFileDescription(const std::wstring &path, std::wstring &description);
