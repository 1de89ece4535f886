#pragma once

// The most a search box takes: as long as the longest name part or hospital, admission or hemo
// number can be, and far below what the server's pattern matching accepts.
constexpr int kSearchTextLength = 50;
