// Drives the served page in headless Chromium; see serve_page.sh.
const fs = require('fs');
const puppeteer = require('puppeteer-core');
const [browserPath, url, log, profile] = process.argv.slice(2);
const WAIT = 30000; // a bound for what must come, never a pause

function line(seconds, bearing, km) {
    const mm = String(Math.floor(seconds / 60)).padStart(2, '0'), ss = String(seconds % 60).padStart(2, '0');
    fs.appendFileSync(log, `2026,06,05,12,${mm},${ss}," -CG",${bearing.toFixed(1)},${km}\r\n`);
}
function fail(message) { throw new Error(message); }

(async () => {
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({executablePath: browserPath, headless: true, args});
    try {
        const page = await browser.newPage();
        await page.setViewport({width: 400, height: 800});
        page.on('pageerror', e => console.log('pageerror: ' + e.message));
        const pageLoads = [];
        page.on('request', r => { if (r.url() === url) pageLoads.push(r.resourceType()); });
        await page.goto(url, {waitUntil: 'load'});
        await page.waitForSelector('#warning[data-state="caution"]', {timeout: WAIT});
        // The banner first, large, at a phone's width.
        const banner = await page.evaluate(() => {
            const b = document.getElementById('warning');
            return {first: document.body.firstElementChild === b, size: parseFloat(getComputedStyle(b).fontSize)};
        });
        if (!banner.first || banner.size < 22) fail(`the banner on a phone: ${JSON.stringify(banner)}`);

        // A new line: the open page shows it with no reload.
        await page.evaluate(() => {
            window.notReloaded = true;
            window.updates = 0;
            // The page's own alert, called anew after each update in place.
            window.alerted = [];
            const pageAlert = window.corvaneAlert;
            window.corvaneAlert = (state, title, text) => {
                window.alerted.push([state, title, text]);
                return pageAlert(state, title, text);
            };
            document.addEventListener('corvane-report', () => window.updates++);
        });
        // Clicked once, as the page asks, and notifications let through: the warning sounds and notifies.
        await browser.defaultBrowserContext().overridePermissions(new URL(url).origin, ['notifications']);
        await page.click('h1');
        const before = await page.evaluate(() => Number(document.body.dataset.version));
        line(600, 225.0, 5);
        await page.waitForSelector('#warning[data-state="warning"]', {timeout: WAIT}).catch(async e => {
            fail(`${e.message}: ${await page.evaluate(() => document.body.outerHTML.slice(0, 300))} ${pageLoads}`);
        });
        const after = await page.evaluate(() => ({kept: window.notReloaded === true, updates: window.updates,
                                                  version: Number(document.body.dataset.version),
                                                  title: document.title, alerted: window.alerted,
                                                  done: document.documentElement.getAttribute('data-alerted')}));
        if (!after.kept) fail('the page reloaded to show the new line');
        if (after.updates < 1 || !(after.version > before)) fail(`not updated in place: ${JSON.stringify(after)}`);
        if (pageLoads.filter(t => t === 'document').length !== 1) fail(`the page was loaded ${pageLoads}`);
        const last = after.alerted[after.alerted.length - 1] || [];
        if (last[0] !== 'warning' || last[1] !== after.title || !last[2].includes('5 km'))
            fail(`the page's alert was not given the warning: ${JSON.stringify(after.alerted)}`);
        if (!/notification/.test(after.done || '')) fail(`the warning begun in place did not notify: ${after.done}`);

        // A locked screen: the page frozen while the report moves on; shown
        // again it catches up, and asks anew when it becomes visible.
        const session = await page.createCDPSession();
        await session.send('Page.setWebLifecycleState', {state: 'frozen'});
        line(660, 225.0, 3);
        const deadline = Date.now() + WAIT;
        while (!(await (await fetch(url + 'report.json')).json()).warning.text.includes('3 km')) {
            if (Date.now() > deadline) fail('the report never showed the line written while frozen');
            await new Promise(r => setTimeout(r, 100));
        }
        const frozen = pageLoads.length;
        await session.send('Page.setWebLifecycleState', {state: 'active'});
        await page.waitForFunction(() => document.getElementById('warning').textContent.includes('3 km'),
                                   {timeout: WAIT});
        if (pageLoads.length <= frozen) fail('woken, the page did not fetch the report anew');
        // Headless Chromium keeps a woken page hidden: shown again as a phone's unlock shows it.
        const asked = pageLoads.length;
        await page.evaluate(() => {
            Object.defineProperty(document, 'hidden', {value: false, configurable: true});
            document.dispatchEvent(new Event('visibilitychange'));
        });
        const waitAsked = Date.now() + WAIT;
        while (pageLoads.length <= asked) {
            if (Date.now() > waitAsked) fail(`shown again, the page did not ask for the state anew: ${pageLoads}`);
            await new Promise(r => setTimeout(r, 50));
        }
        if (!(await page.evaluate(() => window.notReloaded === true))) fail('the page reloaded');
        console.log(`serve_page: updated in place ${await page.evaluate(() => window.updates)} times; ` +
                    `title "${after.title}"; alerted: ${after.done}`);
    } finally {
        await browser.close();
    }
})().catch(e => { console.error(`serve_page: ${e.message}`); process.exit(1); });
