// The page around the game: loads the font beside the program, shows progress until the first
// frame, keeps the browser's own gestures off the canvas, offers full screen and installs the
// service worker that lets the game play offline. With "?test" it exposes a hook for the
// browser tests: the game's state (the desktop's --state JSON) and the page's frame times.
"use strict";

const params = new URLSearchParams(window.location.search);
const canvas = document.getElementById("canvas");
const loading = document.getElementById("loading");
const failure = document.getElementById("failure");
const fontBytes = fetch("DejaVuSans.ttf").then((response) => {
  if (!response.ok) throw new Error("the font did not load (" + response.status + ")");
  return response.arrayBuffer();
});

function fail(message) {
  loading.hidden = true;
  failure.hidden = false;
  failure.textContent = "Sky Lanes cannot start: " + message;
}

var Module = {
  canvas: canvas,
  preRun: [() => {
    Module.addRunDependency("font");
    fontBytes.then((bytes) => {
      Module.FS_createDataFile("/", "DejaVuSans.ttf", new Uint8Array(bytes), true, false, false);
      Module.removeRunDependency("font");
    }, (error) => fail(error.message));
  }],
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (what) => fail(String(what)),
};

window.addEventListener("skylanes-first-frame", () => {
  loading.hidden = true;
  canvas.focus();
});

for (const type of ["contextmenu", "gesturestart", "dblclick"]) {
  canvas.addEventListener(type, (event) => event.preventDefault());
}

const fullscreen = document.getElementById("fullscreen");
if (document.fullscreenEnabled) {
  fullscreen.addEventListener("click", () => {
    document.documentElement.requestFullscreen({navigationUI: "hide"}).catch(() => {});
    canvas.focus();
  });
} else {
  fullscreen.hidden = true;
}

if ("serviceWorker" in navigator && window.isSecureContext) {
  navigator.serviceWorker.register("service_worker.js").catch((error) =>
    console.log("page: no offline play (" + error.message + ")"));
}

if (params.has("test")) {
  const frameTimes = [];
  let last = 0;
  const measure = (now) => {
    if (last) frameTimes.push(now - last);
    last = now;
    requestAnimationFrame(measure);
  };
  requestAnimationFrame(measure);
  window.skylanesTest = {
    state: () => {
      const text = Module.ccall("skylanes_state", "string", [], []);
      return text ? JSON.parse(text) : null;
    },
    // Where "lane 2" or "button StartGame" is now, in CSS pixels from the canvas's top left.
    locate: (target) => {
      const place = JSON.parse(Module.ccall("skylanes_locate", "string", ["string"], [target]));
      if (place.missing !== undefined) return place;
      const box = canvas.getBoundingClientRect();
      return {x: box.left + place.x * box.width / canvas.width,
              y: box.top + (canvas.height - place.y) * box.height / canvas.height};
    },
    firstFrameAt: () => Module.firstFrameAt,
    // Milliseconds between the animation frames so far, and of the game's work in each.
    frameTimes: () => frameTimes.slice(),
    frameWork: () => (Module.frameWork || []).slice(),
  };
}
