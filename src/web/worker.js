// The page's worker: the engine runs here, away from the page, so that a
// long search never freezes it. The page asks with {id, kind, ...}; every
// answer carries the id of the question it answers.
"use strict";

const engine = createSensorLayout();
const fileFormats = { svg: 0, csv: 1, json: 2, dxf: 3, devices: 4 };
const scheduleFormats = { csv: 1, json: 2 };
let answering = 0;

self.sensorLayoutProgress = (line) => postMessage({ id: answering, kind: "progress", line });

// Calls the engine with its arguments on the heap (a field can be longer
// than the stack holds): a string as UTF-8, a file's bytes as they are,
// followed by their count.
function call(module, name, values) {
  const pointers = [];
  const argumentsGiven = [];
  try {
    values.forEach((value) => {
      if (typeof value === "number") {
        argumentsGiven.push(value);
        return;
      }
      if (value instanceof Uint8Array) {
        const pointer = module._malloc(Math.max(value.length, 1));
        pointers.push(pointer);
        module.HEAPU8.set(value, pointer);
        argumentsGiven.push(pointer, value.length);
        return;
      }
      const size = module.lengthBytesUTF8(value) + 1;
      const pointer = module._malloc(size);
      pointers.push(pointer);
      module.stringToUTF8(value, pointer, size);
      argumentsGiven.push(pointer);
    });
    return module["_" + name](...argumentsGiven);
  } finally {
    pointers.forEach((pointer) => module._free(pointer));
  }
}

// The engine's answer as bytes, exactly as it wrote them.
function textBytes(module) {
  const start = module._page_text();
  return module.HEAPU8.slice(start, start + module._page_text_size());
}

// A floor: read first, so that the page can show what the drawing holds
// (or why it cannot be planned), then room by room, each as it is done.
function planFloor(module, ask) {
  postMessage({ id: ask.id, kind: "progress", line: `reading ${ask.name}` });
  const readable = call(module, "page_floor_read", [JSON.stringify(ask.fields), ask.name, new Uint8Array(ask.bytes)]);
  const summary = JSON.parse(module.UTF8ToString(module._page_text()));
  postMessage({ id: ask.id, kind: "floor-read", summary });
  if (!readable) return;
  const rooms = summary.rooms;
  for (let room = 0; room < rooms.length; room += 1) {
    postMessage({ id: ask.id, kind: "progress", line: `room ${room + 1} of ${rooms.length}: ${rooms[room].name}` });
    if (!module._page_floor_room()) {
      postMessage({ id: ask.id, kind: "floor-problem", problem: module.UTF8ToString(module._page_problem()) });
      return;
    }
    postMessage({ id: ask.id, kind: "floor-room", index: room, row: JSON.parse(module.UTF8ToString(module._page_text())) });
  }
  module._page_floor_file(fileFormats.svg);
  const svg = module.UTF8ToString(module._page_text());
  // The plan's JSON gives the printed device schedule its rows.
  module._page_floor_file(fileFormats.json);
  postMessage({ id: ask.id, kind: "floor-plan", svg, json: module.UTF8ToString(module._page_text()) });
}

function answer(module, ask) {
  const text = () => module.UTF8ToString(module._page_text());
  const problem = () => module.UTF8ToString(module._page_problem());
  if (ask.kind === "room") {
    const room = ask.room;
    call(module, "page_report", [room.range, room.length, room.breadth]);
    postMessage({ id: ask.id, kind: "report", text: text(), problem: problem() });
    const made = call(module, "page_plan", [room.range, room.length, room.breadth, room.layout, room.effort]);
    const planProblem = problem();
    let svg = "";
    if (made) {
      module._page_file(fileFormats.svg);
      svg = text();
    }
    postMessage({ id: ask.id, kind: "plan", svg, problem: planProblem });
  } else if (ask.kind === "floor") {
    planFloor(module, ask);
  } else if (ask.kind === "file") {
    module._page_file(fileFormats[ask.format]);
    postMessage({ id: ask.id, kind: "file", format: ask.format, bytes: textBytes(module) });
  } else if (ask.kind === "schedule") {
    postMessage({ id: ask.id, kind: "progress", line: `reading ${ask.name}` });
    call(module, "page_schedule", [JSON.stringify(ask.fields), ask.name, new Uint8Array(ask.bytes)]);
    const summary = JSON.parse(module.UTF8ToString(module._page_text()));
    module._page_schedule_file(scheduleFormats.json);
    postMessage({ id: ask.id, kind: "schedule-plan", summary, json: module.UTF8ToString(module._page_text()) });
  } else if (ask.kind === "schedule-file") {
    module._page_schedule_file(scheduleFormats[ask.format]);
    postMessage({ id: ask.id, kind: "file", format: ask.format, bytes: textBytes(module) });
  } else if (ask.kind === "floor-edit") {
    // A room's sensors as the user left them: the room certified again,
    // and the whole plan drawn and written as it now is.
    const started = performance.now();
    const made = call(module, "page_floor_edit", [ask.room, JSON.stringify(ask.sensors)]);
    const row = made ? JSON.parse(text()) : null;
    module._page_floor_file(fileFormats.svg);
    const svg = text();
    module._page_floor_file(fileFormats.json);
    postMessage({ id: ask.id, kind: "floor-edited", index: ask.room, row, svg, json: text(),
      took: performance.now() - started });
  } else if (ask.kind === "floor-file") {
    module._page_floor_file(fileFormats[ask.format]);
    postMessage({ id: ask.id, kind: "file", format: ask.format, bytes: textBytes(module) });
  }
}

self.onmessage = async (event) => {
  const module = await engine;
  answering = event.data.id;
  try {
    answer(module, event.data);
  } catch (error) {
    // The engine stopped (out of memory, most likely): the page starts a new
    // one. A C++ exception says nothing of itself here, so the engine kept
    // its message.
    const thrown = typeof WebAssembly.Exception === "function" && error instanceof WebAssembly.Exception;
    const problem = thrown ? module.UTF8ToString(module._page_failure()) || "the engine stopped on an error"
      : String(error);
    postMessage({ id: answering, kind: "failed", problem });
  }
};
