// Writing the report so that a reader never sees half of one, and never
// over a log.
#pragma once

#include <string>
#include <vector>

// Writes text to "<path>.tmp" beside path, then renames it over path; on any
// failure the old file stays as it was, the temporary one is removed, and
// error names path and the reason. Only a regular file or a new name is
// replaced so: a symbolic link is followed to what it names, a character
// device (/dev/null) is written through, a FIFO too while something reads
// it (else refused, never waited on); a folder, block device or socket is
// refused.
bool ReplaceFileWith(const std::string& path, const std::string& text, std::string& error);

// Whether a report may go to path: not one of the logs (however named, or
// through a symbolic link), nor any file named as a log, L*.csv in any case.
bool MayWriteReportTo(const std::string& path, const std::vector<std::string>& logs, std::string& error);
