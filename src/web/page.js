// The page: reads the room from the address or the form, asks the worker
// for the report and the plan, and shows them as they come.
"use strict";
(() => {
  const numberFields = ["range", "length", "breadth"];
  const element = (id) => document.getElementById(id);
  const form = element("room");
  const reportView = element("report");
  const planView = element("plan");
  const errorView = element("error");
  const statusView = element("status");
  const cancelButton = element("cancel");
  // What the page is doing, for styles and for scripts that drive it:
  // waiting (for numbers), working, done or stopped.
  const state = (now) => { document.querySelector("main").dataset.state = now; };
  const downloadButtons = Array.from(document.querySelectorAll("#downloads button"));
  const mediaTypes = {
    svg: "image/svg+xml",
    csv: "text/csv",
    json: "application/json",
    dxf: "image/vnd.dxf",
  };
  const layouts = ["report", "covering", "fewest"];
  const waitBeforeAsking = 150; // ms after the last key, so typing is not interrupted

  // The worker's code is in the page itself, so that the page works from a
  // file, an e-mail or any server with nothing beside it.
  const engineAddress = URL.createObjectURL(
    new Blob([element("engine").textContent], { type: "text/javascript" }));

  let worker = null;
  let busy = false; // the worker is answering a room
  let asked = 0; // the id of the latest question; older answers are dropped
  let shownRoom = null; // the room whose plan is shown
  let reportProblem = "";
  let planProblem = "";
  let pending = 0;
  let askedRoom = ""; // the latest room asked for, as text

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
  }

  function roomFromForm() {
    const room = {};
    numberFields.forEach((name) => { room[name] = element(name).value; });
    room.layout = element("layout").value;
    room.effort = room.layout === "fewest" ? element("effort").value : "";
    return room;
  }

  // The address that opens this page with the same room.
  function followAddress(room) {
    const query = new URLSearchParams();
    numberFields.forEach((name) => query.set(name, room[name]));
    query.set("layout", room.layout);
    if (room.layout === "fewest") query.set("effort", room.effort);
    try {
      history.replaceState(null, "", "?" + query.toString());
    } catch (error) {
      // Some browsers keep a page opened from a file at its address; the
      // page works the same without it.
    }
  }

  function clearAnswers(status) {
    reportView.textContent = "";
    planView.replaceChildren();
    reportProblem = "";
    planProblem = "";
    showProblems();
    setDownloads(false);
    statusView.textContent = status;
    shownRoom = null;
    state("waiting");
  }

  function ask() {
    const room = roomFromForm();
    element("effort").disabled = room.layout !== "fewest";
    // Leaving a field, or typing a character and taking it back, changes
    // nothing: the search already running goes on.
    if (JSON.stringify(room) === askedRoom) return;
    askedRoom = JSON.stringify(room);
    followAddress(room);
    asked += 1;
    if (busy) {
      // A search still running answers a room nobody wants any more.
      worker.terminate();
      startWorker();
    }
    cancelButton.hidden = true;
    if (numberFields.some((name) => room[name].trim() === "")) {
      busy = false;
      clearAnswers("Type the sensor's range and the room's length and breadth.");
      return;
    }
    busy = true;
    state("working");
    setDownloads(false);
    statusView.textContent = room.layout === "fewest" ? "Searching…" : "Planning…";
    worker.postMessage({ id: asked, kind: "room", room });
  }

  function showPlan(message) {
    planProblem = message.problem;
    showProblems();
    busy = false;
    cancelButton.hidden = true;
    if (message.svg === "") {
      planView.replaceChildren();
      statusView.textContent = "No plan.";
      shownRoom = null;
      state("done");
      return;
    }
    // The drawing goes in as sensor-plan wrote it; the frame around it says
    // what it is.
    const picture = new DOMParser().parseFromString(message.svg, "image/svg+xml").documentElement;
    planView.replaceChildren(document.importNode(picture, true));
    shownRoom = roomFromForm();
    statusView.textContent = "";
    setDownloads(true);
    state("done");
  }

  function fileName(room, format) {
    const safe = (text) => text.trim().replace(/[^0-9A-Za-z.+-]/g, "_");
    const layout = room.layout === "report" ? "" : room.layout + "-";
    return `plan-${layout}${numberFields.map((name) => safe(room[name])).join("-")}.${format}`;
  }

  function download(format, text) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type: mediaTypes[format] }));
    link.download = fileName(shownRoom, format);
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
      case "file":
        download(message.format, message.text);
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
    askedRoom = "";
    worker.terminate();
    startWorker();
    planView.replaceChildren();
    setDownloads(false);
    cancelButton.hidden = true;
    statusView.textContent = "";
    planProblem = "sensor-plan: stopped: " + why;
    showProblems();
    state("done");
  }

  cancelButton.addEventListener("click", () => {
    asked += 1;
    askedRoom = "";
    worker.terminate();
    startWorker();
    busy = false;
    cancelButton.hidden = true;
    planView.replaceChildren();
    setDownloads(false);
    statusView.textContent = "The search was stopped; change a number to plan again.";
    state("stopped");
  });

  downloadButtons.forEach((button) => button.addEventListener("click", () => {
    if (shownRoom !== null) worker.postMessage({ id: asked, kind: "file", format: button.dataset.format });
  }));

  form.addEventListener("input", (event) => {
    clearTimeout(pending);
    if (event.target instanceof HTMLSelectElement) ask();
    else pending = setTimeout(ask, waitBeforeAsking);
  });
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    clearTimeout(pending);
    ask();
  });

  // The room in the address, if any.
  const query = new URLSearchParams(location.search);
  numberFields.forEach((name) => {
    if (query.has(name)) element(name).value = query.get(name);
  });
  if (layouts.includes(query.get("layout"))) element("layout").value = query.get("layout");
  if (query.has("effort")) element("effort").value = query.get("effort");
  startWorker();
  ask();
})();
