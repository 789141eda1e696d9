-- SPDX-FileCopyrightText: 2026 The SHOALWARD developers
-- SPDX-License-Identifier: MIT

-- A player is a key's SHA-256 and nothing else: no address, no e-mail.
CREATE TABLE players (
    key_hash bytea PRIMARY KEY CHECK (length(key_hash) = 32)
);

-- A name belongs to the first key that had a round checked under it.
CREATE TABLE names (
    name text PRIMARY KEY,
    key_hash bytea NOT NULL REFERENCES players ON DELETE CASCADE
);
CREATE INDEX names_by_key ON names (key_hash);

-- Every round sent and taken, by the SHA-256 of its file. What the header
-- claims is kept beside what the check made, so that a queued round can be
-- shown and a worker can size its budget before it opens the file.
CREATE TABLE rounds (
    id bigserial PRIMARY KEY,
    file_hash bytea NOT NULL UNIQUE CHECK (length(file_hash) = 32),
    body bytea NOT NULL,
    key_hash bytea NOT NULL REFERENCES players ON DELETE CASCADE,
    world text NOT NULL,
    name text NOT NULL,
    claimed_score integer NOT NULL,
    claimed_kills integer NOT NULL,
    claimed_saves integer NOT NULL,
    claimed_frames integer NOT NULL,
    running_frames integer NOT NULL,
    claimed_speed integer NOT NULL,
    status text NOT NULL DEFAULT 'queued' CHECK (status IN ('queued', 'checked', 'refused')),
    reason text,
    score integer,
    kills integer,
    saves integer,
    frames integer,
    speed integer,
    version text,
    received timestamptz NOT NULL DEFAULT now(),
    checked_at timestamptz,
    check_seconds double precision,
    -- The lease of the worker that has the round: it passes on when it expires.
    lease_token uuid,
    lease_owner text,
    lease_until timestamptz,
    attempts integer NOT NULL DEFAULT 0
);
CREATE INDEX rounds_queue ON rounds (id) WHERE status = 'queued';
CREATE INDEX rounds_by_key ON rounds (key_hash, received);

-- One entry per name, world and speed: that name's best checked round there.
CREATE TABLE entries (
    world text NOT NULL,
    speed integer NOT NULL,
    name text NOT NULL,
    round_id bigint NOT NULL UNIQUE REFERENCES rounds ON DELETE CASCADE,
    score integer NOT NULL,
    kills integer NOT NULL,
    saves integer NOT NULL,
    frames integer NOT NULL,
    checked_at timestamptz NOT NULL,
    PRIMARY KEY (world, speed, name)
);
CREATE INDEX entries_in_order ON entries (world, speed, score DESC, frames, checked_at, round_id);

-- Totals for /metrics that outlive any one server or worker.
CREATE TABLE counters (
    name text PRIMARY KEY,
    value double precision NOT NULL DEFAULT 0
);
INSERT INTO counters (name) VALUES ('checked'), ('refused_by_check'), ('refused_at_submit'), ('check_seconds');
