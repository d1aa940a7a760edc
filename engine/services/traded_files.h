#pragma once
// In a directory kept in memory a durable write trades names with the file it replaces
// (writeFileAtomically). A file written again and again, the save at every change of turn and
// the settings at every flush, keeps both of its files open from one write to the next: the new
// version is written over the old one under the temporary name, which then trades names with the
// current one. A write then costs no open and no close, and frees and takes no memory pages.
//
// The file under the real name is never written to: a write cut short leaves it whole.
#include <string>

namespace yume::traded_files {

// Writes `bytes` under `tmp` and trades it into `path`, both in a directory kept in memory.
// False when that could not be done, with the file under `path` as it was; the caller then
// writes the usual way.
bool write(const std::string& path, const std::string& tmp, const std::string& bytes);
// Lets go of the files kept open for `path` (it was removed or moved aside).
void forget(const std::string& path);
// Lets go of every file kept open (the writable directory changed).
void forgetAll();

} // namespace yume::traded_files
