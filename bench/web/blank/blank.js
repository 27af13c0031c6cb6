// The yardstick page: one canvas the size of Career Reader's screen, filled once.
'use strict';
const context = document.getElementById('screen').getContext('2d');
context.fillStyle = '#0000aa';
context.fillRect(0, 0, 720, 400);
performance.mark('drawn');
