// The page: reads the room from the address or the form, or a floor plan
// drawing or a room schedule given by a file chooser or dropped on the
// page, asks the worker for the report and the plan, and shows them as they
// come.
"use strict";
(() => {
  const numberFields = ["range", "length", "breadth"];
  const element = (id) => document.getElementById(id);
  const form = element("room");
  const reportView = element("report");
  const planView = element("plan");
  const drawingView = element("view");
  const errorView = element("error");
  const statusView = element("status");
  const cancelButton = element("cancel");
  const fileField = element("floor-file");
  const roomsTable = element("rooms");
  // What the page is doing, for styles and for scripts that drive it:
  // waiting (for numbers or a drawing), working, done or stopped.
  const state = (now) => { document.querySelector("main").dataset.state = now; };
  const downloadButtons = Array.from(document.querySelectorAll("#downloads button[data-format]"));
  const printButton = element("print");
  const mediaTypes = {
    svg: "image/svg+xml",
    csv: "text/csv",
    json: "application/json",
    dxf: "image/vnd.dxf",
    devices: "text/csv",
  };
  const extensions = { svg: "svg", csv: "csv", json: "json", dxf: "dxf", devices: "csv" };
  const layouts = ["report", "covering", "fewest", "figures"];
  const sightRules = ["walls,columns", "walls", "none"];
  const waitBeforeAsking = 150; // ms after the last key, so typing is not interrupted

  // The worker's code is in the page itself, so that the page works from a
  // file, an e-mail or any server with nothing beside it.
  const engineAddress = URL.createObjectURL(
    new Blob([element("engine").textContent], { type: "text/javascript" }));

  let worker = null;
  let busy = false; // the worker is answering
  let asked = 0; // the id of the latest question; older answers are dropped
  let shown = null; // what the shown plan was made from, for the downloads' names
  let reportProblem = "";
  let planProblem = "";
  let pending = 0;
  let askedFor = ""; // the latest question, as text
  // The file given: a floor plan drawing or a schedule ("floor" or
  // "schedule"), its name and bytes, and a number that tells one file from
  // the next.
  let given = null;
  let filesGiven = 0;
  let roomCount = 0;
  // What the address asked for before any file was given: "room", or the
  // kind of file whose options it holds.
  let addressAsked = "room";
  const mode = () => (given !== null ? given.kind : addressAsked);

  function startWorker() {
    worker = new Worker(engineAddress);
    worker.onmessage = (event) => heard(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      engineStopped(event.message || "the engine stopped");
    };
  }

  function showProblems() {
    const text = (reportProblem + planProblem).replace(/\n$/, "");
    errorView.textContent = text;
    errorView.hidden = text === "";
  }

  function setDownloads(enabled) {
    downloadButtons.forEach((button) => { button.disabled = !enabled; });
    printButton.disabled = !enabled;
  }

  const checkedLayers = (id) =>
    Array.from(document.querySelectorAll(`#${id} input:checked`)).map((box) => box.value);

  // The floor's or the schedule's options as the engine takes them, or the
  // room's fields.
  function question() {
    const layout = element("layout").value;
    const effort = element("effort").value;
    if (mode() === "schedule") {
      return {
        kind: "schedule",
        drawing: given === null ? 0 : given.number,
        fields: {
          layout: layout === "figures" ? "" : layout,
          effort: layout === "fewest" || layout === "figures" ? effort : "",
          blockedBy: element("blocked").value,
        },
      };
    }
    if (mode() === "floor") {
      return {
        kind: "floor",
        drawing: given === null ? 0 : given.number,
        fields: {
          range: element("range").value,
          layout,
          effort: layout === "fewest" ? effort : "",
          wallClearance: element("clearance").value.trim(),
          blockedBy: element("blocked").value,
          layer: element("layer").value,
          columnsLayers: checkedLayers("columns-layers"),
          namesLayers: checkedLayers("names-layers"),
          wallsLayers: element("walls-layers").value.split(",").map((each) => each.trim()).filter((each) => each !== ""),
          doorWidth: element("door-width").value.trim(),
          background: element("background").value,
          dimensions: element("dimensions").value,
          overlaps: element("overlaps").value,
          level: element("level").value,
          where: whereFields(),
          units: element("units").value,
        },
      };
    }
    const room = {};
    numberFields.forEach((name) => { room[name] = element(name).value; });
    room.layout = element("layout").value;
    room.effort = room.layout === "fewest" ? element("effort").value : "";
    return { kind: "room", room };
  }

  // The address that opens this page with the same room, or the same
  // floor's options (a file cannot be in an address).
  function followAddress(asking) {
    const query = new URLSearchParams();
    if (asking.kind === "schedule") {
      const fields = asking.fields;
      query.set("schedule", "given");
      query.set("layout", fields.layout === "" ? "figures" : fields.layout);
      if (fields.effort !== "") query.set("effort", fields.effort);
      query.set("blocked", fields.blockedBy);
    } else if (asking.kind === "floor") {
      const fields = asking.fields;
      query.set("floor", "given");
      query.set("range", fields.range);
      query.set("layout", fields.layout);
      if (fields.layout === "fewest") query.set("effort", fields.effort);
      if (fields.wallClearance !== "") query.set("clearance", fields.wallClearance);
      query.set("blocked", fields.blockedBy);
      if (fields.units !== "") query.set("units", fields.units);
      if (fields.layer !== "") query.set("layer", fields.layer);
      fields.columnsLayers.forEach((layer) => query.append("columns", layer));
      fields.namesLayers.forEach((layer) => query.append("names", layer));
      fields.wallsLayers.forEach((layer) => query.append("walls", layer));
      if (fields.doorWidth !== "") query.set("door", fields.doorWidth);
      if (fields.background !== "") query.set("background", fields.background);
      if (fields.dimensions !== "") query.set("dimensions", fields.dimensions);
      if (fields.overlaps !== "") query.set("overlaps", fields.overlaps);
      if (fields.level !== "") query.set("level", fields.level);
      fields.where.forEach((each) => query.append("where", each));
    } else {
      const room = asking.room;
      numberFields.forEach((name) => query.set(name, room[name]));
      query.set("layout", room.layout);
      if (room.layout === "fewest") query.set("effort", room.effort);
    }
    try {
      history.replaceState(null, "", "?" + query.toString());
    } catch (error) {
      // Some browsers keep a page opened from a file at its address; the
      // page works the same without it.
    }
  }

  function clearPlan() {
    drawingView.replaceChildren();
    element("devices").tBodies[0].replaceChildren();
    element("devices").dataset.filled = "";
    element("print-size").textContent = "";
    element("print-scale").textContent = "";
    element("title-block").dataset.filled = "";
    resetView();
    roomsTable.tBodies[0].replaceChildren();
    roomsTable.hidden = true;
  }

  function clearAnswers(status) {
    reportView.textContent = "";
    clearPlan();
    reportProblem = "";
    planProblem = "";
    showProblems();
    setDownloads(false);
    statusView.textContent = status;
    shown = null;
    state("waiting");
  }

  function ask() {
    const asking = question();
    element("effort").disabled = !["fewest", "figures"].includes(element("layout").value);
    // Options for a file not given yet wait for it.
    if (asking.kind !== "room" && given === null) {
      followAddress(asking);
      return;
    }
    // Leaving a field, or typing a character and taking it back, changes
    // nothing: the search already running goes on.
    const text = JSON.stringify(asking);
    if (text === askedFor) return;
    askedFor = text;
    followAddress(asking);
    asked += 1;
    if (busy) {
      // A search still running answers a question nobody asks any more.
      worker.terminate();
      startWorker();
    }
    cancelButton.hidden = true;
    if (asking.kind === "room" && numberFields.some((name) => asking.room[name].trim() === "")) {
      busy = false;
      clearAnswers("Type the sensor's range and the room's length and breadth.");
      return;
    }
    busy = true;
    state("working");
    setDownloads(false);
    // A drawing without a range is read, to show what it holds.
    if (asking.kind !== "room") {
      clearAnswers("");
      state("working");
      statusView.textContent = `Reading ${given.name}…`;
      worker.postMessage({ id: asked, kind: asking.kind, name: given.name, bytes: given.bytes, fields: asking.fields });
      shown = { kind: asking.kind, name: given.name, layout: asking.fields.layout || "figures" };
      return;
    }
    statusView.textContent = asking.room.layout === "fewest" ? "Searching…" : "Planning…";
    worker.postMessage({ id: asked, kind: "room", room: asking.room });
  }

  // The drawing goes in as sensor-plan wrote it; the frame around it says
  // what it is.
  function showDrawing(svg) {
    const picture = new DOMParser().parseFromString(svg, "image/svg+xml").documentElement;
    drawingView.replaceChildren(document.importNode(picture, true));
    resetView();
  }

  function showPlan(message) {
    planProblem = message.problem;
    showProblems();
    busy = false;
    cancelButton.hidden = true;
    if (message.svg === "") {
      clearPlan();
      statusView.textContent = "No plan.";
      shown = null;
      state("done");
      return;
    }
    showDrawing(message.svg);
    shown = { kind: "room", room: question().room };
    statusView.textContent = "";
    setDownloads(true);
    state("done");
  }

  // The program's notes on the file given, a line each.
  function showNotes(notes) {
    element("drawing-notes").replaceChildren(...notes.map((note) => {
      const item = document.createElement("li");
      item.textContent = note;
      return item;
    }));
  }

  // A layer's checkbox for the columns' or names' layers, with its words.
  function layerBox(layer, words, checked) {
    const label = document.createElement("label");
    const box = document.createElement("input");
    box.type = "checkbox";
    box.value = layer;
    box.checked = checked;
    label.append(box, " " + words);
    return label;
  }

  // What the drawing holds, before any room is planned.
  function showFloorRead(summary) {
    planProblem = summary.problem;
    showProblems();
    offerLayers(summary);
    offerLevels(summary);
    element("drawing").hidden = false;
    const rooms = summary.rooms;
    roomCount = rooms.length;
    const parts = [];
    if (summary.problem === "" || rooms.length > 0) {
      parts.push(`${rooms.length} ${rooms.length === 1 ? "room" : "rooms"}` +
        (rooms.length > 0 ? ": " + rooms.map((room) => room.name).join(", ") : ""));
    }
    if (summary.layer !== "") parts.push(`on the layer ${summary.layer}`);
    parts.push(summary.unit !== "" ? `drawn in ${summary.unit}` : "its unit not named");
    // A floor in longitude and latitude is drawn in metres.
    floorUnit = summary.unit === "longitude and latitude" ? "m" : summary.unit;
    element("drawing-summary").textContent = `${given.name}: ${parts.join("; ")}.`;
    showNotes(summary.notes);
    if (summary.problem !== "" || !summary.planned) {
      busy = false;
      cancelButton.hidden = true;
      if (summary.problem !== "") {
        statusView.textContent = "No plan.";
        state("done");
      } else {
        statusView.textContent = "Type the sensor's range, with its unit where the drawing names one (7.5m).";
        state("waiting");
      }
      return;
    }
    roomsTable.hidden = false;
    cancelButton.hidden = false;
  }

  // The KEY=VALUE conditions typed, each as --where takes it.
  function whereFields() {
    return element("where").value.split(",").map((each) => each.trim()).filter((each) => each !== "");
  }

  // An indoor map's levels, each with its name and rooms, offered once the
  // map shows them (a map of several is refused until one is chosen); the
  // level chosen stays chosen.
  function offerLevels(summary) {
    const levelField = element("level");
    const chosen = levelField.value;
    const options = [new Option("its only one", "")];
    summary.levels.forEach((level) => {
      const name = level.name !== "" ? ` ${level.name}` : "";
      options.push(new Option(`${level.level}${name} (${level.rooms} ${level.rooms === 1 ? "room" : "rooms"})`,
        level.level));
    });
    levelField.replaceChildren(...options);
    levelField.value = summary.levels.some((level) => level.level === chosen) ? chosen : "";
    element("level-field").hidden = summary.levels.length === 0;
  }

  // The layers the drawing holds, to choose the rooms', columns' and
  // names' among; what was chosen stays chosen.
  function offerLayers(summary) {
    const layerField = element("layer");
    const chosen = layerField.value;
    const counted = (layer, what) => `${layer.name} (${layer.count} ${what}${layer.count === 1 ? "" : "s"})`;
    const options = [new Option("the one with closed outlines", "")];
    summary.outlineLayers.forEach((layer) => options.push(new Option(counted(layer, "closed outline"), layer.name)));
    layerField.replaceChildren(...options);
    layerField.value = summary.outlineLayers.some((layer) => layer.name === chosen) ? chosen : "";
    const roomsLayer = (summary.layer || layerField.value).toLowerCase();
    const boxes = (id, layers, what) => {
      const set = element(id);
      const ticked = new Set(checkedLayers(id));
      const legend = set.querySelector("legend");
      const offered = layers.filter((layer) => layer.name.toLowerCase() !== roomsLayer);
      set.replaceChildren(legend, ...offered.map((layer) =>
        layerBox(layer.name, counted(layer, what), ticked.has(layer.name))));
      set.hidden = offered.length === 0;
    };
    boxes("columns-layers", summary.outlineLayers, "closed outline");
    boxes("names-layers", summary.textLayers, "text");
  }

  function showRoomRow(index, row) {
    const line = roomsTable.tBodies[0].insertRow();
    line.dataset.room = String(index + 1);
    const name = document.createElement("button");
    name.type = "button";
    name.className = "room-name";
    name.textContent = row.name;
    name.addEventListener("click", () => showRoom(index + 1));
    line.insertCell().append(name);
    [row.sensors, row.lowerBound, row.farthest, row.covered, row.status].forEach((value) => {
      line.insertCell().textContent = String(value);
    });
  }

  // A floor prints on an A3 sheet, landscape, at the largest standard
  // scale (1:50, 1:100, 1:200, 1:500...) at which its whole drawing, legend
  // included, fits inside the sheet's margins and heading, as sensor-plan's
  // PDF prints; a drawing whose unit is not known prints as large as fits.
  const metresPerUnit = { m: 1, cm: 0.01, mm: 0.001, ft: 0.3048, in: 0.0254 };
  const printArea = [400, 230]; // millimetres of the sheet the drawing may take
  let floorUnit = "";
  function setPrintScale() {
    const svg = picture();
    const perUnit = metresPerUnit[floorUnit];
    const [, , width, height] = (svg?.getAttribute("viewBox") || "").split(/[\s,]+/).map(Number);
    let scale = null;
    if (perUnit !== undefined && width > 0 && height > 0) {
      for (let power = 0; power < 10 && scale === null; power += 1) {
        for (const step of [1, 2, 5]) {
          const candidate = step * 10 ** power;
          if (width * perUnit * 1000 / candidate <= printArea[0] && height * perUnit * 1000 / candidate <= printArea[1]) {
            scale = candidate;
            break;
          }
        }
      }
    }
    const sheet = "@media print { @page { size: A3 landscape; margin: 10mm; } }";
    if (scale === null) {
      element("print-size").textContent = svg === null ? "" : sheet;
      element("print-scale").textContent = "";
      return;
    }
    const millimetres = (length) => `${(length * perUnit * 1000 / scale).toFixed(3)}mm`;
    element("print-size").textContent = `${sheet}\n@media print { #plan svg { width: ${millimetres(width)} !important; ` +
      `height: ${millimetres(height)} !important; max-height: none !important; } }`;
    element("print-scale").textContent = `Scale 1:${scale} on A3, landscape`;
  }
  // The whole drawing prints, however it is zoomed.
  window.addEventListener("beforeprint", () => {
    if (zoomable()) applyBox(null);
  });

  // The device schedule a floor prints after its plan: each sensor's
  // label, room and place, as the plan's JSON gives them.
  function setDevices(json) {
    const body = element("devices").tBodies[0];
    const rows = [];
    let plan = null;
    try {
      plan = JSON.parse(json);
    } catch (error) {
      plan = null;
    }
    // The title block a floor prints with, as sensor-plan's PDF has one:
    // the drawing's name, its counts, the scale and the day the drawing
    // was last changed.
    const total = plan?.total;
    const counted = (count, what) => `${count} ${what}${count === 1 ? "" : "s"}`;
    element("title-name").textContent = given?.name ?? "";
    element("title-counts").textContent = total === undefined ? ""
      : `${counted(total.sensorCount, "sensor")} in ${counted(total.rooms, "room")}`;
    element("title-date").textContent = Number.isFinite(given?.modified)
      ? `Date ${new Date(given.modified).toISOString().slice(0, 10)}` : "";
    element("title-block").dataset.filled = total === undefined ? "" : "yes";
    (plan?.rooms || []).forEach((room) => {
      room.sensors.forEach((place, k) => {
        const line = document.createElement("tr");
        [room.labels[k], room.name, place[0], place[1]].forEach((value) => {
          line.insertCell().textContent = String(value);
        });
        rows.push(line);
      });
    });
    body.replaceChildren(...rows);
    element("devices").dataset.filled = rows.length > 0 ? "yes" : "";
  }

  function showFloorPlan(message) {
    busy = false;
    cancelButton.hidden = true;
    showDrawing(message.svg);
    editing.undo = [];
    editing.redo = [];
    editing.chosen = null;
    editing.waiting = false;
    editing.next = null;
    editing.labels = (JSON.parse(message.json).rooms || []).map((room) => room.labels);
    setDevices(message.json);
    setPrintScale();
    statusView.textContent = "";
    setDownloads(true);
    state("done");
  }

  function safeName(text) {
    return text.replace(/[\u0000-\u001f\u007f/\\:*?"<>|]/g, "_");
  }

  function fileName(format) {
    if (shown.kind !== "room") {
      const base = shown.name.replace(/\.[^.]*$/, "") || shown.name;
      const ending = format === "devices" ? "-devices" : "";
      return safeName(`${base}-${shown.layout}${ending}.${extensions[format]}`);
    }
    const room = shown.room;
    const safe = (text) => text.trim().replace(/[^0-9A-Za-z.+-]/g, "_");
    const layout = room.layout === "report" ? "" : room.layout + "-";
    return `plan-${layout}${numberFields.map((name) => safe(room[name])).join("-")}.${format}`;
  }

  function download(format, bytes) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: mediaTypes[format] }));
    link.download = fileName(format);
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function heard(message) {
    if (message.id !== asked) return;
    switch (message.kind) {
      case "report":
        reportView.textContent = message.text;
        reportProblem = message.problem;
        showProblems();
        break;
      case "progress":
        statusView.textContent = message.line;
        cancelButton.hidden = false;
        break;
      case "plan":
        showPlan(message);
        break;
      case "floor-read":
        showFloorRead(message.summary);
        break;
      case "floor-room":
        showRoomRow(message.index, message.row);
        break;
      case "floor-problem":
        planProblem = message.problem;
        showProblems();
        busy = false;
        cancelButton.hidden = true;
        statusView.textContent = "No plan.";
        state("done");
        break;
      case "floor-plan":
        showFloorPlan(message);
        break;
      case "floor-edited":
        showEdited(message);
        break;
      case "schedule-plan":
        showSchedule(message);
        break;
      case "file":
        download(message.format, message.bytes);
        break;
      case "failed":
        engineStopped(message.problem);
        break;
      default:
        break;
    }
  }

  function engineStopped(why) {
    busy = false;
    askedFor = "";
    worker.terminate();
    startWorker();
    clearPlan();
    setDownloads(false);
    cancelButton.hidden = true;
    statusView.textContent = "";
    planProblem = "sensor-plan: stopped: " + why;
    showProblems();
    state("done");
  }

  cancelButton.addEventListener("click", () => {
    asked += 1;
    askedFor = "";
    worker.terminate();
    startWorker();
    busy = false;
    cancelButton.hidden = true;
    drawingView.replaceChildren();
    setDownloads(false);
    if (mode() === "schedule") {
      statusView.textContent = "The schedule was stopped; change an option to plan it again.";
    } else if (mode() === "floor") {
      const done = roomsTable.tBodies[0].rows.length;
      statusView.textContent = `Stopped after ${done} of ${roomCount} rooms; change an option to plan again.`;
    } else {
      roomsTable.hidden = true;
      statusView.textContent = "The search was stopped; change a number to plan again.";
    }
    state("stopped");
  });

  // The browser prints the plan as shown, with what the file holds and
  // the table of rooms (the page's print style leaves out the fields).
  printButton.addEventListener("click", () => window.print());

  downloadButtons.forEach((button) => button.addEventListener("click", () => {
    if (shown === null) return;
    const kind = { room: "file", floor: "floor-file", schedule: "schedule-file" }[shown.kind];
    worker.postMessage({ id: asked, kind, format: button.dataset.format });
  }));

  // The table's columns: a floor's rooms, or a schedule's figures or
  // sensors.
  const tableColumns = {
    floor: ["Room", "Sensors", "Lower bound", "Farthest point", "Covered", "Status"],
    figures: ["Room", "Range", "Report layout", "Covering", "Fewest", "Lower bound"],
    sensors: ["Room", "Range", "Sensors", "Lower bound", "Farthest point", "Covered"],
  };
  // `hint`, what the table does on the screen, is left off the paper.
  function setTable(columns, caption, hint = "") {
    roomsTable.dataset.kind = columns === tableColumns.floor ? "floor" : "schedule";
    roomsTable.caption.textContent = caption;
    if (hint !== "") {
      const told = document.createElement("span");
      told.className = "hint";
      told.textContent = hint;
      roomsTable.caption.append(told);
    }
    roomsTable.tHead.rows[0].replaceChildren(...columns.map((name) => {
      const cell = document.createElement("th");
      cell.scope = "col";
      cell.textContent = name;
      return cell;
    }));
  }

  // A rectangle, a floor or a schedule: the fields each needs.
  function showMode() {
    const now = mode();
    document.querySelectorAll("[data-modes]").forEach((part) => {
      part.hidden = !part.dataset.modes.split(" ").includes(now);
    });
    element("no-floor").hidden = now === "room";
    const layoutField = element("layout");
    if (now !== "room" && layoutField.value === "report") layoutField.value = now === "schedule" ? "figures" : "fewest";
    if (now !== "schedule" && layoutField.value === "figures") layoutField.value = "fewest";
    element("effort").disabled = !["fewest", "figures"].includes(layoutField.value);
    if (now === "room") element("drawing").hidden = true;
    if (now === "floor") setTable(tableColumns.floor, "Rooms, as they are planned", ": choose one to see it in the plan");
    // The columns' and names' layers and the levels are offered once a
    // drawing shows them.
    ["columns-layers", "names-layers"].forEach((id) => {
      if (element(id).querySelectorAll("input").length === 0) element(id).hidden = true;
    });
    if (element("level").options.length <= 1) element("level-field").hidden = true;
  }

  // A schedule planned: its figures, or each room's sensors, from its JSON.
  function showSchedule(message) {
    busy = false;
    cancelButton.hidden = true;
    const summary = message.summary;
    planProblem = summary.problem;
    showProblems();
    element("drawing").hidden = false;
    element("drawing-summary").textContent = `${given.name}: ${summary.rooms} ${summary.rooms === 1 ? "room" : "rooms"} planned.`;
    showNotes(summary.notes);
    if (summary.problem !== "") {
      statusView.textContent = "No plan.";
      state("done");
      return;
    }
    const planned = JSON.parse(message.json);
    const sensors = shown.layout !== "figures";
    setTable(sensors ? tableColumns.sensors : tableColumns.figures, "The schedule's rooms");
    const shownValue = (value) => (value === null || value === undefined ? "" : String(value));
    roomsTable.tBodies[0].replaceChildren(...planned.rooms.map((room) => {
      const line = document.createElement("tr");
      const values = sensors
        ? [room.name, room.range, room.sensorCount, room.lowerBound, room.coverage.farthest,
          `${(100 * room.coverage.coveredShare).toFixed(1)}%`]
        : [room.name, room.range, room.reportSensors, room.coveringSensors, room.fewestSensors, room.lowerBound];
      values.forEach((value) => { line.insertCell().textContent = shownValue(value); });
      return line;
    }));
    roomsTable.hidden = false;
    statusView.textContent = "";
    setDownloads(true);
    state("done");
  }

  // A drawing or a schedule from the file chooser or dropped on the page:
  // a schedule is a CSV file.
  async function takeFile(file) {
    const bytes = await file.arrayBuffer();
    const kind = /\.csv$/i.test(file.name) ? "schedule" : "floor";
    // The layers chosen are kept for the drawing the address asked for,
    // else a new drawing's layers are its own.
    if (element("floor-again").hidden || kind !== addressAsked) {
      element("layer").replaceChildren(new Option("the one with closed outlines", ""));
      element("level").replaceChildren(new Option("its only one", ""));
      ["columns-layers", "names-layers"].forEach((id) => {
        const set = element(id);
        set.replaceChildren(set.querySelector("legend"));
      });
    }
    filesGiven += 1;
    given = { kind, name: file.name, bytes, number: filesGiven, modified: file.lastModified };
    element("floor-again").hidden = true;
    showMode();
    ask();
    // How many files were given, for scripts that wait for the next.
    document.querySelector("main").dataset.given = String(filesGiven);
  }

  fileField.addEventListener("change", () => {
    if (fileField.files.length > 0) takeFile(fileField.files[0]);
  });
  element("no-floor").addEventListener("click", () => {
    given = null;
    addressAsked = "room";
    fileField.value = "";
    element("floor-again").hidden = true;
    showMode();
    askedFor = "";
    clearAnswers("");
    ask();
  });
  const dropHint = element("drop-hint");
  const carriesFiles = (event) => Array.from(event.dataTransfer?.types || []).includes("Files");
  document.addEventListener("dragover", (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
    dropHint.hidden = false;
  });
  document.addEventListener("dragleave", (event) => {
    if (event.relatedTarget === null) dropHint.hidden = true;
  });
  document.addEventListener("drop", (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    dropHint.hidden = true;
    if (event.dataTransfer.files.length > 0) takeFile(event.dataTransfer.files[0]);
  });

  // Zoom and pan: the drawing's viewBox is moved and scaled, so that it
  // stays sharp at any size and fills the frame once zoomed; 0 puts back
  // the viewBox sensor-plan wrote.
  const view = { written: null, baseScale: 1 };
  const pointers = new Map();
  const mostZoom = 1e7;
  const picture = () => drawingView.querySelector("svg");
  // Page pixels per unit of the drawing, as shown now.
  const shownScale = () => picture().getScreenCTM().a;
  function applyBox(box) {
    const svg = picture();
    if (box === null) svg.setAttribute("viewBox", view.written);
    else svg.setAttribute("viewBox", box.join(" "));
    let zoom = shownScale() / view.baseScale;
    if (box !== null && zoom <= 1) {
      svg.setAttribute("viewBox", view.written);
      zoom = 1;
    }
    planView.dataset.zoom = String(zoom);
  }
  function resetView() {
    const svg = picture();
    view.written = svg === null ? null : svg.getAttribute("viewBox");
    if (view.written === null) {
      planView.dataset.zoom = "1";
      return;
    }
    svg.setAttribute("viewBox", view.written);
    view.baseScale = shownScale();
    planView.dataset.zoom = "1";
  }
  // The drawing's point under the page's point (x, y).
  function drawingPoint(x, y) {
    const point = new DOMPoint(x, y).matrixTransform(picture().getScreenCTM().inverse());
    return [point.x, point.y];
  }
  // What the frame shows, in the drawing's units: [x, y, width, height].
  function visibleBox() {
    const frame = picture().getBoundingClientRect();
    const [x0, y0] = drawingPoint(frame.left, frame.top);
    const [x1, y1] = drawingPoint(frame.right, frame.bottom);
    return [x0, y0, x1 - x0, y1 - y0];
  }
  // Zooms by `factor` about the page's point (x, y).
  function zoomAbout(factor, x, y) {
    const [ux, uy] = drawingPoint(x, y);
    const shown = visibleBox();
    const applied = Math.min(factor, mostZoom * view.baseScale / shownScale());
    applyBox([ux - (ux - shown[0]) / applied, uy - (uy - shown[1]) / applied, shown[2] / applied,
      shown[3] / applied]);
  }
  // Moves the drawing by (dx, dy) page pixels.
  function moveBy(dx, dy) {
    const shown = visibleBox();
    const scale = shownScale();
    applyBox([shown[0] - dx / scale, shown[1] - dy / scale, shown[2], shown[3]]);
  }
  const zoomable = () => picture() !== null && view.written !== null;
  const pagePoint = (event) => [event.clientX, event.clientY];
  planView.addEventListener("wheel", (event) => {
    if (!zoomable()) return;
    event.preventDefault();
    zoomAbout(Math.exp(-event.deltaY * (event.deltaMode === 1 ? 0.05 : 0.0015)), event.clientX, event.clientY);
  }, { passive: false });
  planView.addEventListener("pointerdown", (event) => {
    if (!zoomable()) return;
    planView.setPointerCapture(event.pointerId);
    pointers.set(event.pointerId, pagePoint(event));
  });
  planView.addEventListener("pointermove", (event) => {
    if (!pointers.has(event.pointerId)) return;
    const before = [...pointers.values()];
    pointers.set(event.pointerId, pagePoint(event));
    const after = [...pointers.values()];
    if (after.length === 1) {
      moveBy(after[0][0] - before[0][0], after[0][1] - before[0][1]);
    } else if (after.length === 2) {
      // A pinch: the scale follows the fingers' distance, about their middle.
      const apart = (points) => Math.hypot(points[0][0] - points[1][0], points[0][1] - points[1][1]);
      const middle = (points) => [(points[0][0] + points[1][0]) / 2, (points[0][1] + points[1][1]) / 2];
      const [mx, my] = middle(after);
      const [bx, by] = middle(before);
      moveBy(mx - bx, my - by);
      if (apart(before) > 0) zoomAbout(apart(after) / apart(before), mx, my);
    }
  });
  const lift = (event) => pointers.delete(event.pointerId);
  planView.addEventListener("pointerup", lift);
  planView.addEventListener("pointercancel", lift);
  planView.addEventListener("keydown", (event) => {
    if (!zoomable()) return;
    const shown = picture().getBoundingClientRect();
    const [cx, cy] = [shown.left + shown.width / 2, shown.top + shown.height / 2];
    const step = Math.min(shown.width, shown.height) / 8;
    const moves = { ArrowLeft: [step, 0], ArrowRight: [-step, 0], ArrowUp: [0, step], ArrowDown: [0, -step] };
    if (event.key === "+" || event.key === "=") zoomAbout(1.25, cx, cy);
    else if (event.key === "-") zoomAbout(0.8, cx, cy);
    else if (event.key === "0") applyBox(null);
    else if (moves[event.key]) moveBy(...moves[event.key]);
    else return;
    event.preventDefault();
  });

  // Editing a floor's plan by hand: a sensor dragged, added (a double
  // click in a room) or taken out (chosen with a click, then Delete), each
  // undone with Ctrl+Z and done again with Ctrl+Shift+Z or Ctrl+Y. The
  // engine certifies the room again as the pointer moves, one question at
  // a time (the latest move waits while one is answered), and redraws the
  // plan with the floor left out hatched; downloads are the plan as edited.
  const editing = { undo: [], redo: [], chosen: null, dragging: null, waiting: false, next: null, labels: [] };
  const editable = () => zoomable() && drawingView.querySelector("g.room") !== null && !busy;
  const sensorCircles = (number) => [...drawingView.querySelectorAll(`#room-${number} circle.sensor`)];
  // The room's sensors as the picture shows them: [x, y, label] each.
  function roomSensors(number) {
    const labels = editing.labels[number - 1] || [];
    return sensorCircles(number).map((circle, k) => [Number(circle.getAttribute("cx")),
      Number(circle.getAttribute("cy")), labels[k] ?? ""]);
  }
  function sendEdit(number, sensors) {
    if (editing.waiting) {
      editing.next = { number, sensors };
      return;
    }
    editing.waiting = true;
    planView.dataset.editing = "busy";
    worker.postMessage({ id: asked, kind: "floor-edit", room: number - 1, sensors });
  }
  function showChosen() {
    drawingView.querySelectorAll("circle.sensor.chosen").forEach((circle) => circle.classList.remove("chosen"));
    if (editing.chosen === null) return;
    sensorCircles(editing.chosen.number)[editing.chosen.index]?.classList.add("chosen");
  }
  function showEdited(message) {
    editing.waiting = false;
    planView.dataset.editTook = String(message.took);
    if (message.row !== null) {
      const line = roomsTable.querySelector(`tbody tr[data-room="${message.index + 1}"]`);
      const values = [message.row.sensors, message.row.lowerBound, message.row.farthest, message.row.covered,
        message.row.status];
      values.forEach((value, k) => {
        if (line !== null) line.cells[k + 1].textContent = String(value);
      });
    }
    // The new drawing where the old one stood, zoomed as it was.
    const shownBox = picture().getAttribute("viewBox");
    const zoomed = Number(planView.dataset.zoom) > 1;
    const drawn = new DOMParser().parseFromString(message.svg, "image/svg+xml").documentElement;
    drawingView.replaceChildren(document.importNode(drawn, true));
    view.written = picture().getAttribute("viewBox");
    if (zoomed) picture().setAttribute("viewBox", shownBox);
    editing.labels = (JSON.parse(message.json).rooms || []).map((room) => room.labels);
    setDevices(message.json);
    if (editing.dragging !== null) {
      // The sensor stays under the pointer until its move is answered.
      const circle = sensorCircles(editing.dragging.number)[editing.dragging.index];
      circle?.setAttribute("cx", String(editing.dragging.at[0]));
      circle?.setAttribute("cy", String(editing.dragging.at[1]));
    }
    showChosen();
    planView.dataset.edits = String(Number(planView.dataset.edits || 0) + 1);
    if (editing.next !== null) {
      const { number, sensors } = editing.next;
      editing.next = null;
      sendEdit(number, sensors);
    }
    // Every move answered: what the page shows and downloads is the last.
    if (!editing.waiting) planView.dataset.editing = "idle";
  }
  function done(number, before, after) {
    editing.undo.push({ number, before, after });
    editing.redo = [];
    sendEdit(number, after);
  }
  planView.addEventListener("pointerdown", (event) => {
    const circle = event.target.closest?.("circle.sensor");
    if (!editable() || circle === null || circle === undefined) return;
    const number = Number(circle.closest("g.room").id.replace("room-", ""));
    const index = sensorCircles(number).indexOf(circle);
    event.stopPropagation();
    event.preventDefault();
    planView.setPointerCapture(event.pointerId);
    editing.dragging = { number, index, pointer: event.pointerId, before: roomSensors(number), moved: false,
      at: [Number(circle.getAttribute("cx")), Number(circle.getAttribute("cy"))] };
    editing.chosen = { number, index };
    showChosen();
  }, { capture: true });
  planView.addEventListener("pointermove", (event) => {
    const dragging = editing.dragging;
    if (dragging === null || event.pointerId !== dragging.pointer) return;
    event.stopPropagation();
    dragging.at = drawingPoint(event.clientX, event.clientY);
    dragging.moved = true;
    const circle = sensorCircles(dragging.number)[dragging.index];
    circle?.setAttribute("cx", String(dragging.at[0]));
    circle?.setAttribute("cy", String(dragging.at[1]));
    const sensors = dragging.before.map((sensor) => [...sensor]);
    sensors[dragging.index] = [dragging.at[0], dragging.at[1], sensors[dragging.index][2]];
    sendEdit(dragging.number, sensors);
  }, { capture: true });
  const dropSensor = (event) => {
    const dragging = editing.dragging;
    if (dragging === null || event.pointerId !== dragging.pointer) return;
    event.stopPropagation();
    editing.dragging = null;
    if (!dragging.moved) return;
    const sensors = dragging.before.map((sensor) => [...sensor]);
    sensors[dragging.index] = [dragging.at[0], dragging.at[1], sensors[dragging.index][2]];
    done(dragging.number, dragging.before, sensors);
  };
  planView.addEventListener("pointerup", dropSensor, { capture: true });
  planView.addEventListener("pointercancel", dropSensor, { capture: true });
  planView.addEventListener("dblclick", (event) => {
    // The pan holds the pointer, so the click comes to the frame: the room
    // is the one under the pointer.
    const under = document.elementsFromPoint(event.clientX, event.clientY);
    if (!editable() || under.some((each) => each.matches("circle.sensor"))) return;
    const room = under.map((each) => each.closest("g.room")).find((each) => each !== null);
    if (room === undefined) return;
    event.preventDefault();
    const number = Number(room.id.replace("room-", ""));
    const before = roomSensors(number);
    done(number, before, [...before, [...drawingPoint(event.clientX, event.clientY), ""]]);
  });
  planView.addEventListener("keydown", (event) => {
    if (!editable()) return;
    const control = event.ctrlKey || event.metaKey;
    if ((event.key === "Delete" || event.key === "Backspace") && editing.chosen !== null) {
      const { number, index } = editing.chosen;
      const before = roomSensors(number);
      editing.chosen = null;
      done(number, before, before.filter((sensor, k) => k !== index));
    } else if (control && event.key.toLowerCase() === "z" && !event.shiftKey && editing.undo.length > 0) {
      const last = editing.undo.pop();
      editing.redo.push(last);
      editing.chosen = null;
      sendEdit(last.number, last.before);
    } else if (control && ((event.key.toLowerCase() === "z" && event.shiftKey) || event.key.toLowerCase() === "y") &&
      editing.redo.length > 0) {
      const again = editing.redo.pop();
      editing.undo.push(again);
      sendEdit(again.number, again.after);
    } else {
      return;
    }
    event.preventDefault();
  });

  // The room `number` (from 1) of the floor, shown whole in the plan.
  function showRoom(number) {
    const outline = drawingView.querySelector(`#room-${number} .floor`);
    if (outline === null || !zoomable()) return;
    roomsTable.querySelectorAll("tbody tr").forEach((row) => {
      row.classList.toggle("chosen", row.dataset.room === String(number));
    });
    // The room's box in the drawing's units, a tenth more all round, in
    // the frame's proportions.
    const room = outline.getBBox();
    const frame = picture().getBoundingClientRect();
    const width = Math.max(1.2 * room.width, 1.2 * room.height * frame.width / frame.height,
      frame.width / (mostZoom * view.baseScale));
    const height = width * frame.height / frame.width;
    applyBox([room.x + room.width / 2 - width / 2, room.y + room.height / 2 - height / 2, width, height]);
    planView.focus({ preventScroll: true });
  }

  form.addEventListener("input", (event) => {
    if (event.target === fileField) return;
    clearTimeout(pending);
    if (event.target instanceof HTMLSelectElement || event.target.type === "checkbox") ask();
    else pending = setTimeout(ask, waitBeforeAsking);
  });
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    clearTimeout(pending);
    ask();
  });

  // The room, or a floor's or a schedule's options, in the address, if any.
  const query = new URLSearchParams(location.search);
  numberFields.forEach((name) => {
    if (query.has(name)) element(name).value = query.get(name);
  });
  if (query.get("floor") === "given") addressAsked = "floor";
  else if (query.get("schedule") === "given") addressAsked = "schedule";
  const floorAsked = addressAsked === "floor";
  if (layouts.includes(query.get("layout"))) element("layout").value = query.get("layout");
  if (query.has("effort")) element("effort").value = query.get("effort");
  startWorker();
  if (addressAsked !== "room") {
    if (query.has("clearance")) element("clearance").value = query.get("clearance");
    if (sightRules.includes(query.get("blocked"))) element("blocked").value = query.get("blocked");
    if (Array.from(element("units").options).some((option) => option.value === query.get("units"))) {
      element("units").value = query.get("units");
    }
    // The layers are offered once the drawing is read; until then, the
    // ones asked for.
    if (query.has("layer")) element("layer").replaceChildren(new Option(query.get("layer"), query.get("layer")));
    if (query.has("level")) {
      element("level").replaceChildren(new Option("its only one", ""), new Option(query.get("level"), query.get("level")));
      element("level").value = query.get("level");
    }
    element("where").value = query.getAll("where").join(", ");
    element("walls-layers").value = query.getAll("walls").join(", ");
    element("door-width").value = query.get("door") || "";
    if (query.get("background") === "all") element("background").value = "all";
    if (query.get("dimensions") === "yes") element("dimensions").value = "yes";
    if (query.get("overlaps") === "merge") element("overlaps").value = "merge";
    [["columns", "columns-layers"], ["names", "names-layers"]].forEach(([key, id]) => {
      element(id).append(...query.getAll(key).map((layer) => layerBox(layer, layer, true)));
    });
    element("floor-again").hidden = false;
    showMode();
    clearAnswers(floorAsked ? "Choose or drop the floor plan drawing." : "Choose or drop the room schedule.");
    return;
  }
  showMode();
  ask();
})();
