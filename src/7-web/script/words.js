// The page's own words, in English and in Portuguese: every text the
// page's script writes, and the words of page.html's controls (by their
// data-w attributes), in one table a language, so that a translator reads
// and writes each language in one place.  The page speaks the language of
// its panel: the browser's (navigator.language), or ?lang=pt|en, which the
// module is told after each new run (run.js); Portuguese for "pt" and what
// begins with it, as the panel.  A "{name}" in a text is a figure filled in
// where it is used (fill()), so that each language puts it where its
// grammar wants it.  Numbers have 4 significant digits, with the
// language's decimal mark, as on the panel.

const ENGLISH = {
  lang: 'en',
  mark: '.',
  title: 'particulas: an ideal gas you can watch and measure',
  subtitle: 'an ideal gas',
  seed: 'Seed',
  seedPlaceholder: 'clock',
  seedTitle: '0 to 65535: the same seed gives the same run; empty: from the clock',
  newRun: 'New run',
  fullscreen: 'Full screen',
  fullscreenTitle: 'Full screen (Alt+Enter)',
  keysLabel: 'The run\u2019s keys',
  histogram: 'histogram',
  histogramTitle: 'Write a histogram of the y velocities (H)',
  reverse: 'reverse piston',
  reverseTitle: 'Reverse the piston (I)',
  end: 'end run',
  endTitle: 'End the run; its files stay (Esc)',
  slower: 'slower',
  slowerTitle: 'Slower (-)',
  space: 'Space',
  pause: 'pause',
  goOn: 'go on',
  pauseTitle: 'Pause or go on (Space)',
  faster: 'faster',
  fasterTitle: 'Faster (+)',
  heat: 'heat',
  heatTitle: 'Heat the gas: T up by 10 % (>)',
  cool: 'cool',
  coolTitle: 'Cool the gas: T down by 10 % (<)',
  panel: 'panel',
  panelTitle: 'Hide or show the panel of readings (P)',
  download: 'Download',
  allFiles: 'all files (ZIP)',
  allFilesTitle: 'Every file of the run in one ZIP archive',
  picture: 'picture (PNG)',
  pictureTitle: 'The picture as it stands, as --screenshot writes it',
  settings: 'Settings of the next run',
  settingsNote: 'Empty: as always (1000 particles, T as drawn, Ly 300, U 5, the truvan piston, a measurement every 200 sweeps, free points). U 0 holds the volume; the truvan piston is the program\u2019s own rule, the elastic one a moving wall, which heats the gas it presses. \u201cNew run\u201d starts with them.',
  particles: 'particles N',
  temperature: 'temperature T',
  height: 'piston at Ly',
  pistonSpeed: 'piston speed U',
  piston: 'piston',
  truvan: 'truvan',
  elastic: 'elastic',
  measureEvery: 'sweeps a measurement',
  collisions: 'spheres of diameter D',
  points: 'points',
  asDrawn: 'as drawn',
  readings: 'Readings',
  plots: 'Plots of this run',
  plotsNote: 'Drawn from the run\u2019s measurements as it goes on, as particulas-plot draws the downloaded files.',
  pictureLabel: 'The simulation: the gas seen along z, the piston below it. While it has focus it takes the keys H, I, Esc, plus, minus, Space, P, greater and less than',
  panelLabel: 'The panel of readings: pass, seed, pace, the last measurement, P against V, the y velocities (the readings are also in words below)',
  // The readout beside the seed.
  seedIs: 'seed {seed}',
  passIs: 'pass {pass}',
  paused: 'paused',
  flatOut: 'flat out',
  pace: '{pace} sweeps/s',
  paceAsked: '{asked} sweeps/s asked, {reached} reached',
  fileFailed: 'a file could not be written (the console says which)',
  // Notices.
  ended: 'The run ended at pass {pass} ({by}). Its files stay here to download; \u201cNew run\u201d starts another.',
  byLast: 'its last sweep',
  byEsc: 'ESC',
  badSeed: 'The seed {seed} is not a whole number from 0 to 65535; left empty, it comes from the clock.',
  badSettings: 'The settings are not all good (see them under \u201cSettings of the next run\u201d): no run is started.',
  confirmNew: 'Start a new run? The files of this run ({files}) are not downloaded yet, and will be gone.',
  background: 'Paused while this tab was in the background: Space or the button goes on.',
  noFullscreen: 'This browser does not allow full screen here.',
  noFullscreenAtAll: 'This browser has no full screen for pages.',
  noStart: 'The run could not be started: its files have nowhere to go.',
  address: 'This address asks for {problems}. No run is started: \u201cNew run\u201d starts one from the seed field.',
  and: '; and for ',
  unreadable: '{file} cannot be read: {why}',
  noPicture: 'The picture cannot be written.',
  // The readings in words.
  none: 'No measurement yet: there is one every {every} sweeps.',
  measurement: 'Measurement {k} (pass {pass}; one every {every} sweeps), in the model\u2019s scaled units:',
  walls: 'pressure on the walls x = 0: {x}, y = 0: {y}, z = 0: {z};',
  meanP: 'their mean P: {p};',
  volume: 'volume V = 90000 \u00b7 Ly: {v} (piston at Ly = {ly});',
  temperatureIs: 'temperature T: {t};',
  byAxis: 'T along x: {x}, y: {y}, z: {z};',
  pvt: 'P\u00b7V/T: {pvt}, mean so far {mean} (an ideal gas: N = {n} particles).',
  million: '{m} million',
  // The plots.
  units: 'Scaled units: lengths in the box\u2019s units (the box is 300 \u00d7 Ly \u00d7 300); time in the particles\u2019 unit, of which a sweep (every particle moved once) is 0.01; a particle\u2019s mass and Boltzmann\u2019s constant are 1, so T is the mean squared speed / 3 and an ideal gas has P\u00b7V/T = N = {n}.',
  pressureUnits: 'Pressure: the momentum the particles hand a wall per time unit, per unit of its area.',
  pvtUnits: 'P: the mean pressure on the three walls; V = 90000 \u00b7 Ly cubic length units.',
  velocityUnits: 'Velocities: length units per time unit.',
  measurementAxis: 'measurement number (one every {every} sweeps, that is every {time} time units)',
  wall: 'wall {axis} = 0',
  measurements: '{n} measurements',
  oneMeasurement: '1 measurement',
  binned: '{n} measurements in bins of {size}: each line is the mean of a bin, the band its lowest to highest value',
  pressuresTitle: 'Pressure on the three walls through the origin',
  pressureAxis: 'pressure (scaled units)',
  pvtNone: 'P\u00b7V/T: no measurement yet (there is one every {every} sweeps)',
  pvtTitle: 'P\u00b7V/T: mean {mean} over {measurements}',
  pvtAxis: 'P\u00b7V/T (scaled units)',
  runningMean: 'running mean',
  ideal: 'ideal gas: N = {n}',
  pvTitle: 'P against V: {measurements}',
  isothermTitle: 'the isotherm P = N\u00b7T/V for N = {n} particles and the run\u2019s mean T = {t}',
  oneIn: '; 1 measurement in {every} drawn',
  measured: 'measurements',
  isotherm: 'isotherm P = N\u00b7T/V',
  vAxis: 'V = 90000 \u00b7 Ly, in millions of cubic length units',
  pAxis: 'P, the mean of the pressures on the three walls (scaled units)',
  velocitiesTitle: 'y velocities of {n} particles at pass {pass}, which the start draws uniform in [\u2212{top}, {top}]',
  velocityAxis: 'y velocity (length units per time unit); the bar from v to v + 1 counts v < Vy <= v + 1',
  particlesAxis: 'particles',
  found: 'particles found',
  predicted: 'predicted by the start: {n} a bin',
  plotPressures: 'pressures',
  plotPvt: 'P\u00b7V/T',
  plotPv: 'P against V',
  plotVelocities: 'y velocities',
  noPng: 'The plot could not be made into a PNG in this browser; its SVG can be saved.',
  noPngHere: 'The plot could not be made into a PNG here (the site\u2019s security policy may not allow images from data: addresses, img-src data:); its SVG can be saved.',
};

const PORTUGUESE = {
  lang: 'pt-BR',
  mark: ',',
  title: 'particulas: um gás ideal para observar e medir',
  subtitle: 'um gás ideal',
  seed: 'Semente',
  seedPlaceholder: 'relógio',
  seedTitle: '0 a 65535: a mesma semente dá a mesma simulação; vazia: do relógio',
  newRun: 'Nova simulação',
  fullscreen: 'Tela cheia',
  fullscreenTitle: 'Tela cheia (Alt+Enter)',
  keysLabel: 'As teclas da simulação',
  histogram: 'histograma',
  histogramTitle: 'Grava um histograma das velocidades y (H)',
  reverse: 'inverter pistão',
  reverseTitle: 'Inverte o pistão (I)',
  end: 'encerrar',
  endTitle: 'Encerra a simulação; seus arquivos ficam (Esc)',
  slower: 'mais lento',
  slowerTitle: 'Mais lento (-)',
  space: 'Espaço',
  pause: 'pausar',
  goOn: 'continuar',
  pauseTitle: 'Pausa ou continua (Espaço)',
  faster: 'mais rápido',
  fasterTitle: 'Mais rápido (+)',
  heat: 'aquecer',
  heatTitle: 'Aquece o gás: T sobe 10 % (>)',
  cool: 'esfriar',
  coolTitle: 'Esfria o gás: T desce 10 % (<)',
  panel: 'painel',
  panelTitle: 'Oculta ou mostra o painel de leituras (P)',
  download: 'Baixar',
  allFiles: 'todos os arquivos (ZIP)',
  allFilesTitle: 'Todos os arquivos da simulação num arquivo ZIP',
  picture: 'imagem (PNG)',
  pictureTitle: 'A imagem como está, como --screenshot a grava',
  settings: 'Configurações da próxima simulação',
  settingsNote: 'Vazias: como sempre (1000 partículas, T como sorteada, Ly 300, U 5, o pistão truvan, uma medição a cada 200 passos, pontos livres). U 0 mantém o volume; o pistão truvan é a regra própria do programa, o elástico uma parede móvel, que aquece o gás que comprime. \u201cNova simulação\u201d começa com elas.',
  particles: 'partículas N',
  temperature: 'temperatura T',
  height: 'pistão em Ly',
  pistonSpeed: 'velocidade do pistão U',
  piston: 'pistão',
  truvan: 'truvan',
  elastic: 'elástico',
  measureEvery: 'passos por medição',
  collisions: 'esferas de diâmetro D',
  points: 'pontos',
  asDrawn: 'sorteada',
  readings: 'Leituras',
  plots: 'Gráficos desta simulação',
  plotsNote: 'Desenhados a partir das medições da simulação enquanto ela segue, como o particulas-plot desenha os arquivos baixados.',
  pictureLabel: 'A simulação: o gás visto ao longo de z, o pistão abaixo dele. Com o foco, recebe as teclas H, I, Esc, mais, menos, Espaço, P, maior e menor que',
  panelLabel: 'O painel de leituras: passo, semente, ritmo, a última medição, P em função de V, as velocidades y (as leituras também estão em palavras abaixo)',
  seedIs: 'semente {seed}',
  passIs: 'passo {pass}',
  paused: 'em pausa',
  flatOut: 'o mais rápido possível',
  pace: '{pace} passos/s',
  paceAsked: '{asked} passos/s pedidos, {reached} alcançados',
  fileFailed: 'um arquivo não pôde ser gravado (o console diz qual)',
  ended: 'A simulação terminou no passo {pass} ({by}). Seus arquivos ficam aqui para baixar; \u201cNova simulação\u201d começa outra.',
  byLast: 'seu último passo',
  byEsc: 'ESC',
  badSeed: 'A semente {seed} não é um número inteiro de 0 a 65535; vazia, ela vem do relógio.',
  badSettings: 'Nem todas as configurações estão boas (veja em \u201cConfigurações da próxima simulação\u201d): nenhuma simulação começa.',
  confirmNew: 'Começar uma nova simulação? Os arquivos desta ({files}) ainda não foram baixados e serão perdidos.',
  background: 'Em pausa enquanto esta aba estava em segundo plano: Espaço ou o botão continua.',
  noFullscreen: 'Este navegador não permite tela cheia aqui.',
  noFullscreenAtAll: 'Este navegador não tem tela cheia para páginas.',
  noStart: 'A simulação não pôde começar: seus arquivos não têm onde ficar.',
  address: 'Este endereço pede {problems}. Nenhuma simulação começa: \u201cNova simulação\u201d começa uma pela semente.',
  and: '; e ',
  unreadable: '{file} não pode ser lido: {why}',
  noPicture: 'A imagem não pode ser gravada.',
  none: 'Nenhuma medição ainda: há uma a cada {every} passos.',
  measurement: 'Medição {k} (passo {pass}; uma a cada {every} passos), nas unidades do modelo:',
  walls: 'pressão nas paredes x = 0: {x}, y = 0: {y}, z = 0: {z};',
  meanP: 'sua média P: {p};',
  volume: 'volume V = 90000 \u00b7 Ly: {v} (pistão em Ly = {ly});',
  temperatureIs: 'temperatura T: {t};',
  byAxis: 'T ao longo de x: {x}, y: {y}, z: {z};',
  pvt: 'P\u00b7V/T: {pvt}, média até aqui {mean} (um gás ideal: N = {n} partículas).',
  million: '{m} milhões',
  units: 'Unidades do modelo: comprimentos em unidades da caixa (a caixa tem 300 \u00d7 Ly \u00d7 300); tempo na unidade das partículas, da qual um passo (cada partícula movida uma vez) é 0,01; a massa de uma partícula e a constante de Boltzmann valem 1, então T é a velocidade quadrática média / 3 e um gás ideal tem P\u00b7V/T = N = {n}.',
  pressureUnits: 'Pressão: o momento que as partículas entregam a uma parede por unidade de tempo e de área.',
  pvtUnits: 'P: a pressão média nas três paredes; V = 90000 \u00b7 Ly unidades de volume.',
  velocityUnits: 'Velocidades: unidades de comprimento por unidade de tempo.',
  measurementAxis: 'número da medição (uma a cada {every} passos, ou seja a cada {time} unidades de tempo)',
  wall: 'parede {axis} = 0',
  measurements: '{n} medições',
  oneMeasurement: '1 medição',
  binned: '{n} medições em grupos de {size}: cada linha é a média de um grupo, a faixa do menor ao maior valor',
  pressuresTitle: 'Pressão nas três paredes pela origem',
  pressureAxis: 'pressão (unidades do modelo)',
  pvtNone: 'P\u00b7V/T: nenhuma medição ainda (há uma a cada {every} passos)',
  pvtTitle: 'P\u00b7V/T: média {mean} em {measurements}',
  pvtAxis: 'P\u00b7V/T (unidades do modelo)',
  runningMean: 'média acumulada',
  ideal: 'gás ideal: N = {n}',
  pvTitle: 'P em função de V: {measurements}',
  isothermTitle: 'a isoterma P = N\u00b7T/V para N = {n} partículas e a T média da simulação = {t}',
  oneIn: '; 1 medição em {every} desenhada',
  measured: 'medições',
  isotherm: 'isoterma P = N\u00b7T/V',
  vAxis: 'V = 90000 \u00b7 Ly, em milhões de unidades de volume',
  pAxis: 'P, a média das pressões nas três paredes (unidades do modelo)',
  velocitiesTitle: 'velocidades y de {n} partículas no passo {pass}, que o início sorteia uniformes em [\u2212{top}, {top}]',
  velocityAxis: 'velocidade y (unidades de comprimento por unidade de tempo); a barra de v a v + 1 conta v < Vy <= v + 1',
  particlesAxis: 'partículas',
  found: 'partículas encontradas',
  predicted: 'previsto pelo início: {n} por faixa',
  plotPressures: 'pressões',
  plotPvt: 'P\u00b7V/T',
  plotPv: 'P em função de V',
  plotVelocities: 'velocidades y',
  noPng: 'O gráfico não pôde virar PNG neste navegador; seu SVG pode ser salvo.',
  noPngHere: 'O gráfico não pôde virar PNG aqui (a política de segurança do site pode não permitir imagens de endereços data:, img-src data:); seu SVG pode ser salvo.',
};

let chosen = ENGLISH;

// The table of the language the panel speaks.
export function words() {
  return chosen;
}

// Whether `tag` (a browser's language, "pt-BR", or ?lang=) is Portuguese,
// as the module has it (7-web/page_api.h: page_set_language).
export function portugueseTag(tag) {
  return /^pt/i.test(String(tag || ''));
}

// `text` with each "{name}" replaced by `figures[name]`.
export function fill(text, figures) {
  return text.replace(/\{([a-z]+)\}/g, (all, name) => (name in figures ? String(figures[name]) : all));
}

// `x` to 4 significant digits with the language's decimal mark, as the
// panel writes it; large numbers keep their whole digits.
export function number(x) {
  if (!Number.isFinite(x)) return String(x);
  const text = Math.abs(x) >= 1e4 && Math.abs(x) < 1e21 ? String(Math.round(x)) : String(Number(x.toPrecision(4)));
  return text.replace('.', chosen.mark);
}

// The page's words in the language chosen: the controls of page.html that
// name their words (data-w for the text, data-w-title, data-w-label for
// aria-label, data-w-placeholder), the title and the page's language.
export function chooseWords(portuguese) {
  chosen = portuguese ? PORTUGUESE : ENGLISH;
  document.documentElement.lang = chosen.lang;
  document.title = chosen.title;
  const attributes = { 'data-w-title': 'title', 'data-w-label': 'aria-label', 'data-w-placeholder': 'placeholder' };
  for (const element of document.querySelectorAll('[data-w]')) element.textContent = chosen[element.dataset.w];
  for (const [marker, attribute] of Object.entries(attributes)) {
    for (const element of document.querySelectorAll('[' + marker + ']')) {
      element.setAttribute(attribute, chosen[element.getAttribute(marker)]);
    }
  }
}
