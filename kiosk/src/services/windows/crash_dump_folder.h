#pragma once

// Sets the crash dump writer of kiosk.exe: a failure leaves
// "kiosk-YYYYMMDD-HHMMSS-<process id>.dmp" in the user's log folder, where
// "Collect logs" finds it; the five newest dumps stay. Call first in main.
void writeCrashDumpsToLogFolder();
