// The live node list of bellwort-web: keeps the table that the server drew up to date from
// the event stream of /events, without reloading the page. Texts from the board only ever
// go into the page as text (textContent), never as markup.
"use strict";

(function () {
  const table = document.getElementById("nodes");
  const rows = table.tBodies[0];
  const headRow = table.tHead.rows[0];
  const reads = document.getElementById("reads");
  const readTime = document.getElementById("read-time");
  const connection = document.getElementById("connection");
  const banner = document.getElementById("banner");
  const error = document.getElementById("error");
  const cellClasses = ["number", "status", "user", "operation"];
  // The server sends the reads every 5 seconds: a stream silent for longer is dead even
  // when the browser has not noticed (a phone that changed networks, say).
  const silenceMs = 20000;

  let source = null;
  let retryTimer = 0;
  let silenceTimer = 0;
  let retryMs = 1000;

  function setConnection(live, text) {
    connection.textContent = text;
    connection.classList.toggle("lost", !live);
  }

  function showReads(board) {
    reads.textContent = "Reads: " + board.reads;
    readTime.textContent = board.readAt
      ? "read at " + new Date(board.readAt).toLocaleTimeString()
      : "";
  }

  function showHead(board) {
    showReads(board);
    error.textContent = board.error || "";
    error.hidden = !board.error;
    banner.replaceChildren();
    for (const line of board.banner) {
      const paragraph = document.createElement("p");
      paragraph.textContent = line;
      banner.appendChild(paragraph);
    }
    banner.hidden = board.banner.length === 0;
    // A tab in the background still tells that something stands in the banner.
    document.title = (board.banner.length ? "(" + board.banner.length + ") " : "") +
      "Bellwort nodes";
  }

  function withOperation() {
    return table.classList.contains("with-operation");
  }

  function setOperationColumn(on) {
    if (on === withOperation()) return;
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

  function fillRow(row, node) {
    row.id = "node-" + node.node;
    row.dataset.node = String(node.node);
    row.classList.toggle("inactive", !node.active);
    row.classList.toggle("paging", node.paging);
    row.classList.toggle("watched", node.watched);
    const texts = [String(node.node), node.statusText, node.callerText];
    if (withOperation()) texts.push(node.operation || "");
    while (row.cells.length > texts.length) row.deleteCell(-1);
    texts.forEach(function (text, index) {
      const cell = row.cells[index] || row.insertCell();
      cell.className = cellClasses[index];
      if (cell.textContent !== text) cell.textContent = text;
    });
  }

  function showBoard(board) {
    setOperationColumn(board.nodes.some(function (node) { return "operation" in node; }));
    board.nodes.forEach(function (node, index) {
      fillRow(rows.rows[index] || rows.insertRow(), node);
    });
    while (rows.rows.length > board.nodes.length) rows.deleteRow(-1);
  }

  function showChange(board) {
    for (const node of board.nodes) {
      const row = document.getElementById("node-" + node.node);
      if (row) fillRow(row, node);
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
    setConnection(false, "Connection lost; trying again in " + Math.round(retryMs / 1000) + " s");
    retryTimer = setTimeout(function () {
      fetch("/api/nodes", { method: "HEAD", cache: "no-store" }).then(function (answer) {
        if (answer.status === 401) window.location.assign("/login");
        else connect();
      }, connect);
    }, retryMs);
    retryMs = Math.min(retryMs * 2, 30000);
  }

  function listen(event, show) {
    source.addEventListener(event, function (message) {
      heard();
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
    listen("board", function (board) {
      showHead(board);
      showBoard(board);
    });
    listen("change", function (board) {
      showHead(board);
      showChange(board);
    });
    listen("reads", function (beat) { showReads(beat.boards[0]); });
    source.addEventListener("error", function () {
      if (source.readyState === EventSource.CLOSED) {
        lost();
      } else {
        // The browser reconnects by itself after a dropped stream.
        clearTimeout(silenceTimer);
        setConnection(false, "Connection lost; reconnecting…");
      }
    });
  }

  connect();
})();
