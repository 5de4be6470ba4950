#pragma once
// Help topics: the context number of each menu command's topic.

// Help contexts the shell opens itself.
inline constexpr int HELP_CONTEXT_TOPICS = 1;
inline constexpr int HELP_CONTEXT_TUTORIALS = 194;
inline constexpr int HELP_CONTEXT_TRANSPORT = 363;
inline constexpr int HELP_CONTEXT_KEYBOARD_SHORTCUTS = 389;

// F1 in these song windows.
inline constexpr int HELP_CONTEXT_TRACKS = 327;
inline constexpr int HELP_CONTEXT_MEASURES = 328;
inline constexpr int HELP_CONTEXT_EVENT_LIST = 401;
inline constexpr int HELP_CONTEXT_CHORD_VOICINGS = 400;
inline constexpr int HELP_CONTEXT_PIANO_ROLL = 402;
inline constexpr int HELP_CONTEXT_PROGRESSION_STYLE = 425;
inline constexpr int HELP_CONTEXT_STYLE_BUILDER = 568;

// The context of a menu command's topic, or default_context for a command without one.
int help_context_for_command(int command, int default_context);
int help_context_table_size();
