#pragma once

// Whether this program runs under Wine on a Unix host: Wine's ntdll.dll
// exports wine_get_version, Windows' does not.
bool isRunningUnderWine();
