// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Decodes a FIT file with fit-file-parser (installed by scripts/setup into
// build-cache/npm) and prints what the tests compare, one "name value" a line.
//   node read_fit.cjs NPM_FOLDER FILE.fit
const { createRequire } = require('node:module');
const fs = require('node:fs');

const [npmFolder, file] = process.argv.slice(2);
const FitParser = createRequire(npmFolder + '/')('fit-file-parser').default;
const parser = new FitParser({ force: false, mode: 'list', speedUnit: 'km/h', lengthUnit: 'm' });
parser.parse(fs.readFileSync(file), (error, data) => {
  if (error) {
    console.error(String(error));
    process.exit(1);
  }
  const seconds = (t) => Math.round(new Date(t).getTime() / 1000);
  const session = (data.sessions || [])[0] || {};
  const records = data.records || [];
  const last = records[records.length - 1] || {};
  const lines = {
    records: records.length,
    laps: (data.laps || []).length,
    first: records.length ? seconds(records[0].timestamp) : 0,
    last: records.length ? seconds(last.timestamp) : 0,
    distance: last.distance,
    sport: session.sport,
    subsport: session.sub_sport,
    timer: session.total_timer_time,
    elapsed: session.total_elapsed_time,
    name: (data.workout || {}).wkt_name,
    heart: records.map((r) => r.heart_rate ?? '').join(','),
    cadence: records.map((r) => r.cadence ?? '').join(','),
    sensors: (data.device_infos || [])
      .filter((d) => d.device_index !== 'creator')
      .map((d) => d.device_type)
      .join(','),
    avg_heart_rate: session.avg_heart_rate,
    recovery: (data.events || [])
      .filter((e) => e.event === 'recovery_hr')
      .map((e) => e.data)
      .join(','),
  };
  for (const [name, value] of Object.entries(lines)) console.log(`${name} ${value}`);
});
