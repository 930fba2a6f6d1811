// The page's worker: the engine runs here, away from the page, so that a
// long search never freezes it. The page asks with {id, kind, ...}; every
// answer carries the id of the question it answers.
"use strict";

const engine = createSensorLayout();
const fileFormats = { svg: 0, csv: 1, json: 2, dxf: 3 };
let answering = 0;

self.sensorLayoutProgress = (line) => postMessage({ id: answering, kind: "progress", line });

// Calls the engine with its string arguments on the heap (a field can be
// longer than the stack holds).
function call(module, name, strings) {
  const pointers = strings.map((text) => {
    const size = module.lengthBytesUTF8(text) + 1;
    const pointer = module._malloc(size);
    module.stringToUTF8(text, pointer, size);
    return pointer;
  });
  try {
    return module["_" + name](...pointers);
  } finally {
    pointers.forEach((pointer) => module._free(pointer));
  }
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
  } else if (ask.kind === "file") {
    module._page_file(fileFormats[ask.format]);
    postMessage({ id: ask.id, kind: "file", format: ask.format, text: text() });
  }
}

self.onmessage = async (event) => {
  const module = await engine;
  answering = event.data.id;
  try {
    answer(module, event.data);
  } catch (error) {
    // The engine stopped (out of memory, most likely): the page starts a new one.
    postMessage({ id: answering, kind: "failed", problem: String(error) });
  }
};
