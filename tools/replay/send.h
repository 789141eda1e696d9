// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT

// shoalward-replay --send: sends a kept replay to a world table, waits for the
// table's verdict and prints it with the round's place.
#pragma once

// `words` are the arguments after --send: URL FILE [--wait SECONDS]. The status
// to end with: 0 checked, 1 refused (by the table, or a file that is no replay
// or too large to send), 2 a usage error, 3 not sent or no verdict (no
// network, an answer the table should not give, the player key's file, the
// wait run out). Every failure is one line on standard error.
int sendCommand(int count, char** words);
