#pragma once

// A windowed program has no console of its own: when it was started from a
// console and its standard output is not redirected, its output goes to that
// console. Returns whether it did.
bool writeToParentConsole();
