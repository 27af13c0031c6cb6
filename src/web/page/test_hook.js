// The page's read-only testing interface, window.careerReader (src/web/README.md).
function careerInstallTestHook(page) {
  window.careerReader = Object.freeze({
    cells: () => Array.from(page.cells()),
    state: () => page.state,
    cursor: () => ({ row: page.cursor.row + 1, column: page.cursor.column + 1,
                     visible: page.cursor.visible }),
    status: () => (page.state === 'ended' ? page.exitStatus : null),
    problem: () => page.problemText,
  });
}
