#pragma once
// Names a printed chord sheet carries: the file Print to File proposes and the title
// printed for a song that has none.
#include <string>

// Beside the song and named after it: "<folder>/<song file title>.pdf" for a saved song
// (song_path), else "<songs_folder>/<document name>.pdf". Characters a file name cannot
// hold ('/') become '_'.
std::string proposed_print_path(const std::string& song_path, const std::string& document_name,
                                const std::string& songs_folder);
// The title the sheet's header prints: the song's own, or for a song that has none (empty,
// or still the new song's "Untitled") the document's name, which is the file's name.
std::string printed_song_title(const std::string& title, const std::string& document_name);
// "file://" and the path with every byte outside the URI's unreserved set escaped.
std::string file_uri(const std::string& path);
