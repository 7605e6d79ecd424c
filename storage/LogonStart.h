#pragma once

// Reads the logon flag file. Its first line is "false" after a start by the user; the logon starter
// writes anything else before it starts the program at login. Returns true for a logon start and then
// resets the file to "false" at once, so that the next start is a normal one even if this one fails.
// A missing flag file is the fatal start-up error.
bool CheckLogonStart();
