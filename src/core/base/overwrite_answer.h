#pragma once
// Answers of the "file exists, overwrite?" question shared by the runs that write many
// files (style saves, library conversion, migration); an "all" answer holds for the
// rest of the run, and on rename the asker edits the path and is asked again.
enum class OverwriteAnswer { overwrite, overwrite_all, skip, skip_all, rename, cancel };
