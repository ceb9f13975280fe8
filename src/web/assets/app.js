// The live node lists of bellwort-web: keeps each board's table that the server drew up to date
// from the event stream of /events, without reloading the page. While the stream is lost the
// boards are marked stale, with the time of the last data, so old alerts never pass for
// current ones. Texts from the board only ever go into the page as text (textContent), never
// as markup.
"use strict";

(function () {
  const main = document.getElementById("boards");
  const connection = document.getElementById("connection");
  const lastData = document.getElementById("last-data");
  const choice = document.getElementById("board-choice");
  const cellClasses = ["number", "status", "user", "operation"];
  // The server sends a heartbeat every 5 seconds: a stream silent for two of them is dead
  // even when the browser has not noticed (a hung server, a phone that changed networks).
  const silenceMs = 10000;

  const boards = new Map();
  main.querySelectorAll("section.board").forEach(function (section) {
    const prefix = section.id.slice(0, -"board".length);
    const part = function (name) { return document.getElementById(prefix + name); };
    boards.set(section.dataset.board, {
      section: section,
      prefix: prefix,
      table: part("nodes"),
      reads: part("reads"),
      readTime: part("read-time"),
      stale: part("stale"),
      banner: part("banner"),
      error: part("error"),
      lines: 0
    });
  });

  let source = null;
  let retryTimer = 0;
  let silenceTimer = 0;
  let retryMs = 1000;
  let heardAt = null;  // when the last data came

  function clock(date) {
    return date.toLocaleTimeString();
  }

  function setConnection(live, text) {
    connection.textContent = text;
    connection.classList.toggle("lost", !live);
  }

  function markStale(stale) {
    main.classList.toggle("stale", stale);
    const since = heardAt ? clock(heardAt) : "";
    boards.forEach(function (board) {
      board.stale.hidden = !stale;
      board.stale.textContent = stale
        ? "Not current: the connection is lost" +
          (since ? "; this is the board as it was at " + since : "")
        : "";
    });
  }

  function heardNow() {
    heardAt = new Date();
    lastData.textContent = "data of " + clock(heardAt);
  }

  function showTitle() {
    let lines = 0;
    boards.forEach(function (board) { lines += board.lines; });
    // A tab in the background still tells that something stands in a banner.
    document.title = (lines ? "(" + lines + ") " : "") + "Bellwort nodes";
  }

  function showReads(board, state) {
    board.reads.textContent = "Reads: " + state.reads;
    board.readTime.textContent = state.readAt
      ? "read at " + new Date(state.readAt).toLocaleTimeString()
      : "";
  }

  function showHead(board, state) {
    showReads(board, state);
    board.error.textContent = state.error || "";
    board.error.hidden = !state.error;
    board.banner.replaceChildren();
    for (const line of state.banner) {
      const paragraph = document.createElement("p");
      paragraph.textContent = line;
      board.banner.appendChild(paragraph);
    }
    board.banner.hidden = state.banner.length === 0;
    board.lines = state.banner.length;
    showTitle();
  }

  function setOperationColumn(board, on) {
    const table = board.table;
    if (on === table.classList.contains("with-operation")) return;
    const headRow = table.tHead.rows[0];
    table.classList.toggle("with-operation", on);
    if (on) {
      const heading = document.createElement("th");
      heading.className = "operation";
      heading.textContent = "Operation";
      headRow.appendChild(heading);
    } else {
      headRow.cells[headRow.cells.length - 1].remove();
    }
  }

  function fillRow(board, row, node) {
    row.id = board.prefix + "node-" + node.node;
    row.dataset.node = String(node.node);
    row.classList.toggle("inactive", !node.active);
    row.classList.toggle("paging", node.paging);
    row.classList.toggle("watched", node.watched);
    const texts = [String(node.node), node.statusText, node.callerText];
    if (board.table.classList.contains("with-operation")) texts.push(node.operation || "");
    while (row.cells.length > texts.length) row.deleteCell(-1);
    texts.forEach(function (text, index) {
      const cell = row.cells[index] || row.insertCell();
      cell.className = cellClasses[index];
      if (cell.textContent !== text) cell.textContent = text;
    });
  }

  function showBoard(board, state) {
    const rows = board.table.tBodies[0];
    setOperationColumn(board, state.nodes.some(function (node) { return "operation" in node; }));
    state.nodes.forEach(function (node, index) {
      fillRow(board, rows.rows[index] || rows.insertRow(), node);
    });
    while (rows.rows.length > state.nodes.length) rows.deleteRow(-1);
  }

  function showChange(board, state) {
    for (const node of state.nodes) {
      const row = document.getElementById(board.prefix + "node-" + node.node);
      if (row) fillRow(board, row, node);
    }
  }

  function heard() {
    clearTimeout(silenceTimer);
    silenceTimer = setTimeout(function () {
      source.close();
      lost();
    }, silenceMs);
  }

  // The stream is gone for good: try again later, or log in again if the token is no
  // longer taken.
  function lost() {
    clearTimeout(silenceTimer);
    markStale(true);
    setConnection(false, "Connection lost; trying again in " + Math.round(retryMs / 1000) + " s");
    retryTimer = setTimeout(function () {
      fetch("/api/nodes", { method: "HEAD", cache: "no-store" }).then(function (answer) {
        if (answer.status === 401) window.location.assign("/login");
        else connect();
      }, connect);
    }, retryMs);
    retryMs = Math.min(retryMs * 2, 30000);
  }

  // A message for one board; a board this page does not know means the server was started
  // with other boards: the page is loaded again.
  function forBoard(show) {
    return function (state) {
      const board = boards.get(state.board);
      if (!board) {
        window.location.reload();
        return;
      }
      show(board, state);
    };
  }

  function listen(event, show) {
    source.addEventListener(event, function (message) {
      heard();
      heardNow();
      show(JSON.parse(message.data));
    });
  }

  function connect() {
    clearTimeout(retryTimer);
    setConnection(false, "Connecting…");
    source = new EventSource("/events");
    source.addEventListener("open", function () {
      retryMs = 1000;
      heard();
      setConnection(true, "Live");
    });
    listen("board", forBoard(function (board, state) {
      showHead(board, state);
      showBoard(board, state);
      markStale(false);
    }));
    listen("change", forBoard(function (board, state) {
      showHead(board, state);
      showChange(board, state);
    }));
    listen("reads", function (beat) {
      beat.boards.forEach(forBoard(showReads));
    });
    source.addEventListener("error", function () {
      markStale(true);
      if (source.readyState === EventSource.CLOSED) {
        lost();
      } else {
        // The browser reconnects by itself after a dropped stream.
        clearTimeout(silenceTimer);
        setConnection(false, "Connection lost; reconnecting…");
      }
    });
  }

  // On a phone one board shows at a time, chosen by its button.
  function choose(button) {
    choice.querySelectorAll("button").forEach(function (other) {
      other.setAttribute("aria-pressed", String(other === button));
    });
    boards.forEach(function (board) {
      board.section.classList.toggle("current", board.section.id === button.dataset.section);
    });
  }
  if (boards.size > 1) {
    main.classList.add("one-at-a-time");
    choice.addEventListener("click", function (event) {
      const button = event.target.closest("button");
      if (button) choose(button);
    });
    choose(choice.querySelector("button"));
  }

  connect();
})();
