#pragma once
// Answers of the "file exists, overwrite?" question shared by the runs that write many
// files; an "all" answer holds for the rest of the run.
enum class OverwriteAnswer { overwrite, overwrite_all, skip, skip_all, rename, cancel };
