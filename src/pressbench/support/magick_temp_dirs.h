#pragma once
// Private temp folders of the ImageMagick runs. Each conversion gets its own
// folder below the user's private base "qm_magick-<uid>" in the temp folder
// (mode 0700), handed to the child as MAGICK_TMPDIR, so a killed or crashed
// run leaves nothing in the shared temp folder; a throttled sweep removes
// folders that dead processes left behind. QM_NO_MAGICKTEMPDIR=1 switches
// both off.

#include <QString>

// The base folder with a trailing "/".
QString MagickTempBase();

// Makes a fresh folder the calling thread's current one; Previous receives
// the one current before. Without a base or a folder the current one is "".
void EnterMagickScope(QString& Previous);
// Makes Previous current again and deletes the folder that was current.
void LeaveMagickScope(const QString& Previous);
// "MAGICK_TMPDIR=<current folder>", or "" when the thread has none.
QString MagickEnvVar();

// Deletes the folders below the base whose owner process has ended, both
// times older than 30 minutes; runs at most every 10 minutes per process and
// every 120 seconds across processes (the stamp file "qm_magick_sweep.stamp")
// and spends about 200 ms at most. Symlinks and names that do not read as
// <pid>_<tick count>_<counter> are never touched. True when a scan ran.
bool SweepStaleTempFolders(int& Checked, int& Deleted, int& Kept);

// For tests: forgets this process's last sweep and makes the sweep see the
// wall clock and the tick count moved by ShiftMs.
void ResetMagickSweepClock(qint64 ShiftMs = 0);
